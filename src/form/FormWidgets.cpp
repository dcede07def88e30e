/*
 * Factory functions that each create one control under a parent, give it its object name, geometry
 * and Tag, and then apply the form's fonts, colours and ranges. Every factory goes through Named,
 * so name and place are set the same way before any type-specific setup. The factories also build
 * on each other: MakeTitle and MakeSmallLabel start from MakeLabel, and MakeToggle starts from
 * MakeGroupButton. Channel captions take their colour from formlook and their plate from
 * contrast::Backdrop.
 */
#include "form/FormWidgets.h"

#include "controls/Contrast.h"
#include "controls/Controls.h"
#include "form/FormNames.h"

#include <QPalette>

namespace formw {

namespace {

// Returns the pointer it was given, with its own type, so each factory can create, name and place
// a control in one expression.
template <class T> T* Named(T* control, const QString& name, const QRect& place) {
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

} // namespace

GroupBox* MakeGroup(QWidget* parent, const QString& name, const QRect& place, formlook::Depth depth) {
    auto* group = Named(new GroupBox(parent), name, place);
    // The style sheet matches this property. Depth is stored as its int value 1 to 3: levels 2 and
    // 3 get their own backgrounds, and 1 keeps the plain QGroupBox rule.
    group->setProperty("formLevel", static_cast<int>(depth));
    return group;
}

Label* MakeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                 Qt::Alignment alignment) {
    auto* label = Named(new Label(caption, parent), name, place);
    label->setAlignment(alignment);
    // No font is set here, so the label keeps the font it inherits, which is the root's caption
    // font once ApplyFormLook has run.
    label->SetFontColor(QColor(formlook::kCaption));
    return label;
}

Label* MakeTitle(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                 const QColor& color, int pixelSize, Qt::Alignment alignment) {
    // Starts as a plain label and then replaces both its font and the kCaption colour that
    // MakeLabel set.
    Label* label = MakeLabel(parent, name, caption, place, alignment);
    label->setFont(formlook::TitleFont(pixelSize));
    label->SetFontColor(color);
    return label;
}

// The channel colours are kept as they are; the pages' greys behind them are too light for the
// darker ones (blue, purple, red), so their captions stand on a plate.
Label* MakeChannelTitle(QWidget* parent, const QString& name, int ch, const QRect& place, int pixelSize,
                        Qt::Alignment alignment) {
    // A channel out of range gets the caption colour and an empty caption, because ChannelColor
    // falls back and Suffix returns nothing.
    const QColor color = formlook::ChannelTextColor(ch);
    Label* label = MakeTitle(parent, name, Suffix(ch), place, color, pixelSize, alignment);
    label->SetBackdrop(contrast::Backdrop(color));
    return label;
}

void SetChannelCaptionColor(ButtonBase& button, int ch) {
    // Uses the same colour rule as MakeChannelTitle, but on a button that already exists.
    const QColor color = formlook::ChannelTextColor(ch);
    button.SetFontColor(color);
    button.SetCaptionBackdrop(contrast::Backdrop(color));
}

Label* MakeSmallLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                      Qt::Alignment alignment) {
    Label* label = MakeLabel(parent, name, caption, place, alignment);
    label->setFont(formlook::CaptionFont(10));
    label->SetFontColor(QColor(formlook::kDimCaption));
    return label;
}

Slider* MakeVerticalSlider(QWidget* parent, const QString& name, const QRect& place, int tag, Range range,
                           int pageSize) {
    auto* slider = Named(new Slider(Qt::Vertical, parent), name, place);
    slider->SetTag(tag);
    slider->SetRange(range.min, range.max);
    slider->SetPageSize(pageSize);
    slider->SetPosition(range.position);
    return slider;
}

ValueBox* MakeValueBox(QWidget* parent, const QString& name, const QRect& place, int tag, const QString& text,
                       bool readOnly) {
    auto* box = Named(new ValueBox(parent), name, place);
    box->SetTag(tag);
    box->SetText(text);
    box->setReadOnly(readOnly);
    return box;
}

UpDown* MakeUpDown(QWidget* parent, const QString& name, const QRect& place, int tag, Range range) {
    auto* upDown = Named(new UpDown(Qt::Vertical, parent), name, place);
    upDown->SetTag(tag);
    upDown->SetRange(range.min, range.max);
    // The step is fixed at 1 for every up-down; only the range and the start position come from
    // the caller.
    upDown->SetIncrement(1);
    upDown->SetPosition(range.position);
    return upDown;
}

BitmapButton* MakeToggle(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                         int tag, int groupIndex) {
    BitmapButton* button = MakeGroupButton(parent, name, caption, place, tag, groupIndex);
    // Built as a group button first, so it keeps the Tag, caption, group index and keyboard reach;
    // allowing all up is what lets a second click lift it.
    button->SetAllowAllUp(true);
    return button;
}

BitmapButton* MakeGroupButton(QWidget* parent, const QString& name, const QString& caption,
                              const QRect& place, int tag, int groupIndex) {
    auto* button = Named(new BitmapButton(parent), name, place);
    button->SetTag(tag);
    button->SetCaption(caption);
    button->SetGroupIndex(groupIndex);
    button->SetKeyboardReachable(true);
    return button;
}

PushButton* MakePushButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                           int tag) {
    auto* button = Named(new PushButton(parent), name, place);
    button->SetTag(tag);
    button->SetCaption(caption);
    button->SetKeyboardReachable(true);
    return button;
}

LampButton* MakeLampButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                           int tag) {
    auto* button = Named(new LampButton(parent), name, place);
    button->SetTag(tag);
    button->SetCaption(caption);
    button->SetKeyboardReachable(true);
    return button;
}

Selector* MakeSelector(QWidget* parent, const QString& name, const QRect& place, int tag,
                       const QStringList& items, int itemIndex) {
    auto* selector = Named(new Selector(parent), name, place);
    selector->SetTag(tag);
    selector->SetItems(items);
    selector->SetItemIndex(itemIndex);
    return selector;
}

RadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                       int tag, const QColor& captionColor) {
    auto* radio = Named(new RadioButton(parent), name, place);
    radio->SetTag(tag);
    radio->SetCaption(caption);
    // Radio captions are bold at 11 px, smaller than MakeTitle's 13 px default.
    radio->setFont(formlook::TitleFont(11));
    QPalette palette = radio->palette();
    // WindowText and ButtonText are both set, so the caption takes captionColor whichever of the
    // two roles the drawing reads.
    palette.setColor(QPalette::WindowText, captionColor);
    palette.setColor(QPalette::ButtonText, captionColor);
    radio->setPalette(palette);
    return radio;
}

Panel* MakePanel(QWidget* parent, const QString& name, const QRect& place, const QColor& color) {
    auto* panel = Named(new Panel(parent), name, place);
    panel->SetColor(color);
    return panel;
}

} // namespace formw
