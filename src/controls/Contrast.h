#pragma once

#include <QColor>

// How well a text reads on the surface behind it, and a surface it reads on.
namespace contrast {

// The least contrast of a text on its surface: 4.5:1, and 3:1 for bold text of 14 points and up.
inline constexpr double kText = 4.5;
inline constexpr double kLargeText = 3.0;

// The relative luminance of a colour, 0 for black to 1 for white (sRGB, alpha ignored).
double Luminance(const QColor& color);
// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double Ratio(const QColor& a, const QColor& b);

// A plate colour to lay behind a text of this colour where the surface it stands on is too weak:
// black while the text reaches kText on it (the dark look stays), else white, the one light shade
// of every plate; the better of the two where neither reaches it.
QColor Backdrop(const QColor& text);

} // namespace contrast
