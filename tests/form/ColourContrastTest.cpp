// Texts drawn in channel and band colours read on the surfaces painted behind them, on every page
// and in both languages: at least 4.5:1, or 3:1 for bold text of 14 points and up. The surface is
// measured from a picture of the form, as it is painted behind the middle of the letters.

#include "BuiltForm.h"
#include "UnlinkedPageHost.h"
#include "controls/ControlText.h"
#include "controls/Controls.h"
#include "form/FormLayout.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/LanguageBindings.h"
#include "form/PageHost.h"
#include "form/PageNavigator.h"
#include "lang/LanguageTables.h"
#include "model/Channels.h"
#include "plot/FilterTables.h"
#include "plot/widgets/PanelColor.h"
#include "plot/widgets/TMyPEQType8.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Turns an 8-bit sRGB channel into linear light. At or below 0.04045 it uses the straight segment,
// and above it uses the power curve. 0 gives 0 and 255 gives 1.
double Linear(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, weighting green most and blue least. White gives 1 and black gives 0.
double Luminance(QRgb rgb) {
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

// Order-independent contrast ratio that runs from 1 for equal colours to (1 + 0.05) / (0 + 0.05) =
// 21 for white against black.
double Ratio(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Host = UnlinkedPageHost;

// The main window's texts of a language, as the language menu puts them on the form.
void ApplyTexts(QWidget& root, QStringView language) {
    // Menu texts are skipped. Bindings whose control is not on this form are skipped. Band tables
    // take their texts per key through the callback, and every other bound control gets its
    // caption from the language table.
    const LanguageTables& tables = LanguageTables::Builtin();
    for (const LanguageBinding& b : LanguageBindingList()) {
        if (b.kind == BindingKind::MenuText || b.kind == BindingKind::MenuTextByOnline) {
            continue;
        }
        QWidget* control = FindControl<QWidget>(&root, b.name);
        if (control == nullptr) {
            continue;
        }
        if (b.kind == BindingKind::BandTable) {
            if (auto* table = qobject_cast<TMyPEQType8*>(control)) {
                ApplyBandTableTexts(*table, [&](std::string_view key) {
                    return tables.GetLangText(
                        QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())), language);
                });
            }
            continue;
        }
        SetControlCaption(control, tables.GetLangText(b.key, language));
    }
}

// Compares only the opaque RGB value, so alpha plays no part. Exact equality means a shade that is
// close but different does not count as a channel colour.
bool IsChannelTextColor(const QColor& color) {
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (color.rgb() == formlook::ChannelTextColor(ch).rgb()) {
            return true;
        }
    }
    return false;
}

// The names of the channels, which is what the channel-coloured texts say.
bool NamesAChannel(const QString& text) {
    // Whole-text equality, so a caption that only contains a channel name does not match.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (text == Suffix(ch)) {
            return true;
        }
    }
    return false;
}

bool IsBandColor(const QColor& color) {
    return std::any_of(BandColors.begin(), BandColors.end(),
                       [&](TColor c) { return ToQColor(c).rgb() == color.rgb(); });
}

// The line of text as wide as the text, centred in `area` by `alignment` (vertically always
// centred): mostly the surface between and around the letters.
QRect LetterBox(const QFont& font, const QString& text, const QRect& area, Qt::Alignment alignment) {
    // Example for a 100-pixel area starting at 0 with text 40 pixels wide: AlignRight gives left
    // 99 + 1 - 40 = 60, AlignHCenter gives 30, and anything else gives 0. The baseline centres the
    // font's full height in the area. The box then grows by one pixel on each side and spans
    // ascent plus descent.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int left = (alignment & Qt::AlignRight)     ? area.right() + 1 - width
                     : (alignment & Qt::AlignHCenter) ? area.left() + (area.width() - width) / 2
                                                      : area.left();
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    return QRect(left - 1, baseline - metrics.ascent(), width + 2, metrics.ascent() + metrics.descent());
}

struct Text {
    QColor color;
    QFont font;
    QRect box; // in the widget's coordinates
};

// An indent narrows the area only on the side the label is aligned to. The box is measured with
// the font and text the label draws, in its WindowText colour.
Text LabelText(const Label& label) {
    QRect area = label.contentsRect();
    if (label.indent() > 0) {
        if (label.alignment() & Qt::AlignLeft) {
            area.setLeft(area.left() + label.indent());
        } else if (label.alignment() & Qt::AlignRight) {
            area.setRight(area.right() - label.indent());
        }
    }
    return {label.palette().color(QPalette::WindowText), label.DrawnFont(),
            LetterBox(label.DrawnFont(), label.DrawnText(), area, label.alignment())};
}

// Button captions are measured as centred in the button's caption area, whatever the button's own
// alignment.
Text ButtonText(const ButtonBase& button) {
    return {button.GetFontColor(), button.font(),
            LetterBox(button.font(), button.GetCaption(), button.CaptionArea(), Qt::AlignCenter)};
}

// The kinds of text whose colours are given and whose surfaces are the form's.
struct Kind {
    const char* what;
    std::function<bool(const QWidget&)> matches;
    std::function<Text(const QWidget&)> text;
};

// Each kind pairs a matcher with a way to measure the text. Channel titles and band numbers are
// split by whether the label's parent is a band table, so no label is measured as both.
const Kind kKinds[] = {
    {"channel title",
     [](const QWidget& w) {
         const auto* label = qobject_cast<const Label*>(&w);
         return label != nullptr && qobject_cast<const TMyPEQType8*>(w.parentWidget()) == nullptr &&
                NamesAChannel(label->text()) &&
                IsChannelTextColor(label->palette().color(QPalette::WindowText));
     },
     [](const QWidget& w) { return LabelText(static_cast<const Label&>(w)); }},
    {"band number",
     [](const QWidget& w) {
         const auto* label = qobject_cast<const Label*>(&w);
         return label != nullptr && qobject_cast<const TMyPEQType8*>(w.parentWidget()) != nullptr &&
                !label->text().isEmpty() && IsBandColor(label->palette().color(QPalette::WindowText));
     },
     [](const QWidget& w) { return LabelText(static_cast<const Label&>(w)); }},
    {"channel caption on a button",
     [](const QWidget& w) {
         const auto* button = qobject_cast<const ButtonBase*>(&w);
         return button != nullptr && NamesAChannel(button->GetCaption()) &&
                IsChannelTextColor(button->GetFontColor());
     },
     [](const QWidget& w) { return ButtonText(static_cast<const ButtonBase&>(w)); }},
};

// What the boxes around w leave of a rectangle of the root.
QRect VisiblePart(const QWidget& w, QWidget& root, QRect box) {
    // Walks from w up to, but not including, the root, intersecting the box with each widget's
    // rectangle mapped into root coordinates. A result smaller than the box means some ancestor
    // clips the text.
    for (const QWidget* p = &w; p != nullptr && p != &root; p = p->parentWidget()) {
        box = box.intersected(QRect(p->mapTo(&root, QPoint(0, 0)), p->size()));
    }
    return box;
}

// The colour most of the rectangle shows: the surface behind the letters.
QRgb Surface(const QImage& image, const QRect& rect) {
    // Counts every pixel with alpha forced opaque, so one colour at different alphas counts once.
    // Returns the most frequent colour, and on a tie the one that sorts first in the map.
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// Pixel size times 0.75 gives points at 96 pixels per inch. A bold 19-pixel font is 14.25 points
// and needs only 3:1. An 18-pixel or non-bold font needs 4.5:1.
double LeastRatio(const QFont& font) {
    const double points = QFontInfo(font).pixelSize() * 0.75;
    return font.bold() && points >= 14.0 ? 3.0 : 4.5;
}

// Each language gets a fresh form, host and navigator. The form is resized to one fixed size, and
// the resize must complete before any page is checked.
TEST(ColourContrast, ChannelAndBandColouredTextsReadOnEveryPageInBothLanguages) {
    std::map<std::string, int> measured;
    for (const QStringView language : {LanguageEnglish, LanguageChineseGB}) {
        BuiltForm form;
        Host host;
        PageNavigator navigator(*form.root, host);
        ApplyTexts(*form.root, language);
        form.scroller->show();
        ASSERT_TRUE(ResizeMainForm(*form.scroller, QSize(1118, 720)).outcome.completed);
        for (int page = 0; page < menupage::kCount; ++page) {
            auto* button = FindControl<BitmapButton>(form.root, QStringLiteral("rzbMenu") + PageName(page));
            ASSERT_NE(button, nullptr) << page;
            button->SetDown(true);
            button->Click();
            // Lets the clicked page lay out and paint before the form is grabbed.
            QApplication::processEvents();
            const QImage shot = form.root->grab().toImage();
            // The grab may hold more than one pixel per logical pixel. Logical box edges are
            // scaled, and the right and bottom use (edge + 1) × ratio − 1: a box from 10 to 19 at
            // ratio 2 covers pixels 20 to 39.
            const qreal ratio = shot.devicePixelRatio();
            for (QWidget* w : form.root->findChildren<QWidget*>()) {
                // Widgets on pages not shown are hidden relative to the root, so only the current
                // page's texts are measured.
                if (!w->isVisibleTo(form.root)) {
                    continue;
                }
                for (const Kind& kind : kKinds) {
                    if (!kind.matches(*w)) {
                        continue;
                    }
                    const Text text = kind.text(*w);
                    const QRect box(w->mapTo(form.root, text.box.topLeft()), text.box.size());
                    // Texts clipped by an ancestor, or with an empty box, are skipped rather than
                    // measured against a surface they do not stand on.
                    if (VisiblePart(*w, *form.root, box) != box || box.isEmpty()) {
                        continue; // cut by the boxes it stands in
                    }
                    const QRect pixels(
                        QPoint(std::lround(box.left() * ratio), std::lround(box.top() * ratio)),
                        QPoint(std::lround((box.right() + 1) * ratio) - 1,
                               std::lround((box.bottom() + 1) * ratio) - 1));
                    const QRgb surface = Surface(shot, pixels.intersected(shot.rect()));
                    const double contrast = Ratio(text.color.rgb(), surface);
                    // Counts measurements per kind for the final check.
                    ++measured[kind.what];
                    EXPECT_GE(contrast, LeastRatio(text.font))
                        << kind.what << " " << w->objectName().toStdString() << " \""
                        << (qobject_cast<Label*>(w) ? qobject_cast<Label*>(w)->text()
                                                    : qobject_cast<ButtonBase*>(w)->GetCaption())
                               .toStdString()
                        << "\" on page " << PageName(page).toStdString() << " ("
                        << language.toString().toStdString() << "): " << text.color.name().toStdString()
                        << " on " << QColor(surface).name().toStdString();
                }
            }
        }
    }
    // Every kind was found and measured.
    for (const Kind& kind : kKinds) {
        // A kind that never matched anything fails here, so a matcher that stops finding its texts
        // cannot pass by measuring nothing.
        EXPECT_GT(measured[kind.what], 0) << kind.what;
    }
}

// The buttons with channel captions read in each of their states: the routing toggles and the GEQ
// channel buttons up and down, the overlay show buttons off and lit.
TEST(ColourContrast, ChannelCaptionsReadInEveryStateOfTheirButtons) {
    BuiltForm form;
    form.scroller->show();
    ASSERT_TRUE(ResizeMainForm(*form.scroller, QSize(1118, 720)).outcome.completed);
    struct Case {
        const char* name;
        bool on;
    };
    // Each button is checked off and then on. Its state carries from the first of its two cases
    // into the second.
    const Case cases[] = {{"rzbAMatrixOut1", false}, {"rzbAMatrixOut1", true}, {"rzbBMatrixOut6", false},
                          {"rzbBMatrixOut6", true},  {"rzbGeqSelInA", false},  {"rzbGeqSelInA", true},
                          {"vrbShowBInA", false},    {"vrbShowBInA", true},    {"vrbShow4Gain", false},
                          {"vrbShow4Gain", true}};
    for (const Case& c : cases) {
        auto* button = form.root->findChild<ButtonBase*>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        // BitmapButtons are set through SetDown and LampButtons through SetActive. Any other
        // button kind is measured in whatever state it is in.
        if (auto* toggle = qobject_cast<BitmapButton*>(button)) {
            toggle->SetDown(c.on);
        } else if (auto* lamp = qobject_cast<LampButton*>(button)) {
            lamp->SetActive(c.on);
        }
        QWidget* parent = button->parentWidget();
        // Only the button's parent is grabbed, so the text box is mapped into the parent's
        // coordinates rather than the root's.
        const QImage shot = parent->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const Text text = ButtonText(*button);
        const QRect box(button->mapTo(parent, text.box.topLeft()), text.box.size());
        const QRect pixels(
            QPoint(std::lround(box.left() * ratio), std::lround(box.top() * ratio)),
            QPoint(std::lround((box.right() + 1) * ratio) - 1, std::lround((box.bottom() + 1) * ratio) - 1));
        const QRgb surface = Surface(shot, pixels.intersected(shot.rect()));
        EXPECT_GE(Ratio(text.color.rgb(), surface), LeastRatio(text.font))
            << c.name << (c.on ? " on: " : " off: ") << text.color.name().toStdString() << " on "
            << QColor(surface).name().toStdString();
    }
}

} // namespace
