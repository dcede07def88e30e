#pragma once

#include "form/FormLook.h"

#include <QRect>
#include <QString>
#include <QStringList>

class BitmapButton;
class ButtonBase;
class GroupBox;
class Label;
class LampButton;
class Panel;
class PushButton;
class QWidget;
class RadioButton;
class Selector;
class Slider;
class UpDown;
class ValueBox;

// Small factories the page builders share: each makes one named control with its Tag and place,
// in the form's look. Ranges are set before positions, so a position is never clamped by a range
// that is about to change. Every button made here is keyboard-reachable (Tab, focus mark, Space):
// what a mouse user can press, a keyboard user can too. The Tab order is the order of making, so
// a page makes its controls in the order of its layout.
namespace formw {

GroupBox* MakeGroup(QWidget* parent, const QString& name, const QRect& place, formlook::Depth depth);

// Plain caption (11 px, centred unless told otherwise).
Label* MakeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                 Qt::Alignment alignment = Qt::AlignCenter);
// Bold title in the given colour.
Label* MakeTitle(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                 const QColor& color, int pixelSize = 13, Qt::Alignment alignment = Qt::AlignCenter);
// A channel's name as a bold title in the channel's text colour, on a plate it reads on.
Label* MakeChannelTitle(QWidget* parent, const QString& name, int ch, const QRect& place, int pixelSize,
                        Qt::Alignment alignment = Qt::AlignCenter);
// A button caption in a channel's text colour, on a plate it reads on whatever the button's face.
void SetChannelCaptionColor(ButtonBase& button, int ch);
// Small dim caption (scale marks, field names).
Label* MakeSmallLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                      Qt::Alignment alignment = Qt::AlignCenter);

struct Range {
    int min;
    int max;
    int position;
};

Slider* MakeVerticalSlider(QWidget* parent, const QString& name, const QRect& place, int tag, Range range,
                           int pageSize);
ValueBox* MakeValueBox(QWidget* parent, const QString& name, const QRect& place, int tag, const QString& text,
                       bool readOnly);
UpDown* MakeUpDown(QWidget* parent, const QString& name, const QRect& place, int tag, Range range);

// A two-state toggle: alone in its group index under its parent, it flips at each click.
BitmapButton* MakeToggle(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                         int tag, int groupIndex);
// A member of an exclusive group: a click puts it down and its siblings of the group up.
BitmapButton* MakeGroupButton(QWidget* parent, const QString& name, const QString& caption,
                              const QRect& place, int tag, int groupIndex);
PushButton* MakePushButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                           int tag);
LampButton* MakeLampButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                           int tag);
Selector* MakeSelector(QWidget* parent, const QString& name, const QRect& place, int tag,
                       const QStringList& items, int itemIndex);
RadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                       int tag, const QColor& captionColor);
// A plain rectangle; an invalid colour leaves it transparent.
Panel* MakePanel(QWidget* parent, const QString& name, const QRect& place, const QColor& color);

} // namespace formw
