#pragma once

#include "plot/PanelTypes.h"

#include <string>

// A label number as text, always with '.' as the decimal separator (the labels do not follow the
// user's locale).
// - sffGeneral: the shortest text with at most `precision` significant digits, trailing zeros and
//   a needless '.' dropped; fixed notation when the integer part has no more digits than the
//   precision and the magnitude is at least 0.00001, otherwise "d.dddE[-]x" with at least `digits`
//   exponent digits and a sign only when the exponent is negative.
// - sffExponent: "d.dddE+xxxx": `precision` significant digits, a signed exponent of at least
//   `digits` digits.
// - sffFixed: `digits` decimals; the exponent form when the integer part needs more than
//   `precision` digits. sffNumber: the same with ',' between thousands. sffCurrency: sffNumber
//   after a "$".
// precision counts 1 to 17, digits 0 to 4 for the exponent forms and 0 to 18 for decimals.
// NaN reads "NAN" and the infinities "INF" and "-INF".
std::string FormatFloat(double value, TStringFloatFormat format, int precision, int digits);
