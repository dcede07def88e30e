/*
 * Sets up the form's shared look and answers colour and font queries for the rest of the form.
 * ApplyFormLook puts a dark palette, the caption font and a style sheet on the form root, and Qt
 * passes all three down to the root's children. ChannelColor maps a channel index to its curve
 * colour, and ChannelTextColor passes that colour through ReadableColor. TitleFont and
 * CondensedFont start from CaptionFont, so they keep its family list and size.
 */
#include "form/FormLook.h"

#include "controls/FontFace.h"
#include "model/Channels.h"
#include "plot/widgets/PanelColor.h"

#include <algorithm>
#include <array>

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace formlook {

namespace {

// Curve colours in channel-index order, read only through ChannelColor, which checks the index
// first.
constexpr std::array<std::uint32_t, kChannelCount> kChannelColors = {0x800080, 0x008080, 0x0000FF, 0x00FF00,
                                                                     0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};

// Only what the controls do not paint themselves: boxes, edit fields, lists, radio buttons.
// Colours of labels and radio buttons stay with their palettes, so code can recolour them.
constexpr const char* kStyleSheet = R"(
QGroupBox { background-color: #1b1e22; border: 1px solid #2c3036; border-radius: 4px; margin: 0px; }
QGroupBox[formLevel="0"] { background: transparent; border: none; }
QGroupBox[formLevel="2"] { background-color: #22262b; border: 1px solid #343a41; }
QGroupBox[formLevel="3"] { background-color: #292e34; border: 1px solid #3b4249; }
QLineEdit { background-color: #0f1113; color: #e6e8eb; border: 1px solid #3b4249; border-radius: 3px;
            padding: 0px 2px; selection-background-color: #3d9be9; }
QLineEdit:read-only { color: #93d1ff; }
QComboBox { background-color: #2d3238; color: #e6e8eb; border: 1px solid #3b4249; border-radius: 3px;
            padding: 1px 4px; }
QComboBox QAbstractItemView { background-color: #22262b; color: #e6e8eb;
                              selection-background-color: #3d9be9; }
QLabel { background: transparent; }
QRadioButton { background: transparent; spacing: 5px; }
QRadioButton::indicator { width: 10px; height: 10px; border-radius: 6px; border: 1px solid #7a7f86;
                          background-color: #0f1113; }
QRadioButton::indicator:checked { border: 1px solid #93d1ff; background-color: #3d9be9; }
)";

} // namespace

// Copies the root's palette, overrides the roles the form uses and sets it back, so any role not
// named here keeps the root's value.
void ApplyFormLook(QWidget& root) {
    QPalette palette = root.palette();
    palette.setColor(QPalette::Window, QColor(kSurface));
    palette.setColor(QPalette::WindowText, QColor(kCaption));
    palette.setColor(QPalette::Base, QColor(0xff0f1113));
    palette.setColor(QPalette::AlternateBase, QColor(0xff1b1e22));
    palette.setColor(QPalette::Text, QColor(kCaption));
    palette.setColor(QPalette::Button, QColor(0xff33373c));
    palette.setColor(QPalette::ButtonText, QColor(kCaption));
    palette.setColor(QPalette::Highlight, QColor(0xff3d9be9));
    palette.setColor(QPalette::HighlightedText, QColor(0xffffffff));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff22262b));
    palette.setColor(QPalette::ToolTipText, QColor(kCaption));
    // The Disabled entries come after the calls without a group, which set every colour group, so
    // disabled captions and text stay grey instead of kCaption.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xff7a7f86));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xff7a7f86));
    root.setPalette(palette);
    // Without auto-fill the root would not paint its Window colour, and whatever lies behind it
    // would show through.
    root.setAutoFillBackground(true);
    root.setFont(CaptionFont());
    // Set on the root, the sheet's rules reach every descendant, including group boxes made after
    // this call.
    root.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

// Any channel out of range, negative ones included, gets the caption colour instead of an index
// past the table.
QColor ChannelColor(int ch) {
    if (ch < 0 || ch >= kChannelCount) {
        return QColor(kCaption);
    }
    return ToQColor(kChannelColors[static_cast<std::size_t>(ch)]);
}

QColor ChannelTextColor(int ch) {
    return ReadableColor(ChannelColor(ch));
}

QColor ReadableColor(const QColor& color) {
    // Purple, olive and blue are too dark to read on the dark surface: mix them with white, which
    // keeps their hue apart from the bright channel colours (olive stays khaki, not yellow).
    const bool pureBlue = color.red() == 0 && color.green() == 0 && color.blue() == 255;
    // A colour with a component of 200 or more comes back unchanged, except pure blue, whose 255
    // alone would pass this test.
    if (!pureBlue && std::max({color.red(), color.green(), color.blue()}) >= 200) {
        return color;
    }
    constexpr double kWhiteShare = 0.4;
    // Moves each component 40% of the way to 255, rounded to nearest: 0 becomes 102 and 128
    // becomes 179, so (128, 0, 128) turns into (179, 102, 179) and pure blue into (102, 102, 255).
    const auto mix = [](int part) { return static_cast<int>(part + (255 - part) * kWhiteShare + 0.5); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// Two families are listed so Qt can use the second where the first is missing; the size is set in
// pixels, not points.
QFont CaptionFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont TitleFont(int pixelSize) {
    QFont font = CaptionFont(pixelSize);
    font.setBold(true);
    return font;
}

QFont CondensedFont(int pixelSize) {
    QFont font = CaptionFont(pixelSize);
    font.setStretch(QFont::SemiCondensed);
    return font;
}

// Unlike the other fonts, it does not start from CaptionFont; ClosestFace picks the face for the
// Times New Roman request.
QFont SerifFont(int pixelSize) {
    return ClosestFace(QStringLiteral("Times New Roman"), pixelSize);
}

} // namespace formlook
