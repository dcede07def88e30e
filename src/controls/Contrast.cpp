/*
 * Computes WCAG relative luminance and contrast ratios from sRGB channels, and picks black or
 * white as a plate behind a text colour.
 */
#include "controls/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contrast {

namespace {
double Linear(double channel) {
    // Turns an sRGB channel into linear light, for example 0.5 becomes ((0.5 + 0.055) /
    // 1.055)^2.4, about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double Luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 offsets keep the ratio finite for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Backdrop(const QColor& text) {
    const std::array<QColor, 2> plates = {QColor(0, 0, 0), QColor(0xff, 0xff, 0xff)};
    for (const QColor& plate : plates) {
        // Black is tried first, so it is chosen whenever it reaches kText.
        if (Ratio(text, plate) >= kText) {
            return plate;
        }
    }
    // When neither plate passes, the higher ratio wins; on a tie max_element keeps the first,
    // black.
    return *std::max_element(plates.begin(), plates.end(), [&](const QColor& a, const QColor& b) {
        return Ratio(text, a) < Ratio(text, b);
    });
}

} // namespace contrast
