#pragma once

#include <cstdint>

#include <QColor>
#include <QFont>

class QWidget;

// The look of the main window's form: a dark surface with three depths of boxes (page boxes, the
// groups in them, the fields in those groups), light captions, and the channel colours.
namespace formlook {

// Box depths, read by the style sheet from the group box's "formLevel" property.
enum class Depth { Page = 1, Group = 2, Field = 3 };

inline constexpr QRgb kSurface = 0xff15171a;     // behind the pages
inline constexpr QRgb kCaption = 0xffe6e8eb;     // labels
inline constexpr QRgb kDimCaption = 0xffaab0b7;  // scale labels, hints (small text: kept bright)
inline constexpr QRgb kTitle = 0xfff3f4f6;       // page and block titles
inline constexpr QRgb kPanelBlack = 0xff000000;  // curve panels, delay and meter panels
inline constexpr QRgb kMatrixBlock = 0xff1f7f86; // signal-flow blocks (rounded teal)

// Palette, style sheet and font of the whole form; call once on the form root.
void ApplyFormLook(QWidget& root);

// The channel's curve colour (InA purple, InB olive, Out1 red, Out2 lime, Out3 yellow, Out4 blue,
// Out5 fuchsia, Out6 aqua).
QColor ChannelColor(int ch);

// The same hue made light enough to read as text on the dark surface.
QColor ChannelTextColor(int ch);
QColor ReadableColor(const QColor& color);

// Fonts: the plain caption font, a bold title font, and the fixed fonts some controls are
// defined with (bold 15 px page captions, Times New Roman delay lines and labels).
QFont CaptionFont(int pixelSize = 11);
QFont TitleFont(int pixelSize = 13);
QFont SerifFont(int pixelSize);
// A narrower face for values in small boxes.
QFont CondensedFont(int pixelSize);

} // namespace formlook
