/*
 * Formats a double in one of the TStringFloatFormat styles, independent of locale, through
 * to_chars. FormatFloat first rounds to the requested significant digits with Round. It then
 * builds exponent or general text from those digits; the fixed styles format the value itself with
 * a separate decimals count. NaN and infinities become fixed words before any rounding.
 */
#include "plot/LabelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Formatting goes through to_chars: printf would follow the locale the application set from the
// environment and could write ',' as the decimal separator.

// value rounded to `precision` significant digits: the digits (without the point) and the decimal
// exponent of the first one, value = 0.d1d2... * 10^(exponent + 1).
struct Decimal {
    bool negative = false;
    std::string digits; // exactly `precision` digits, the first not 0 unless the value is 0
    int exponent = 0;
};

// precision - 1 decimals in scientific form give precision significant digits: 1234.5 at precision
// 3 is "1.23e+03", so digits "123" and exponent 3. One buffer byte is kept for the terminator.
Decimal Round(double value, int precision) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, precision - 1)
            .ptr;
    *end = '\0';
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p != '.') {
            d.digits.push_back(*p);
        }
    }
    if (*p == 'e') {
        d.exponent = std::atoi(p + 1);
    }
    return d;
}

std::string StripZeros(std::string digits) {
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

// Exponent(3, 2, true) gives "+03" and Exponent(-7, 2, false) gives "-07"; a minus is always
// written.
std::string Exponent(int exponent, int minDigits, bool alwaysSign) {
    std::string text = std::to_string(std::abs(exponent));
    if (static_cast<int>(text.size()) < minDigits) {
        text.insert(0, static_cast<size_t>(minDigits) - text.size(), '0');
    }
    if (exponent < 0) {
        return "-" + text;
    }
    return alwaysSign ? "+" + text : text;
}

std::string Scientific(const Decimal& d, bool stripZeros, int expDigits, bool alwaysSign) {
    std::string mantissa = d.digits.substr(0, 1);
    const std::string rest = stripZeros ? StripZeros(d.digits.substr(1)) : d.digits.substr(1);
    if (!rest.empty()) {
        mantissa += "." + rest;
    }
    return (d.negative ? "-" : "") + mantissa + "E" + Exponent(d.exponent, expDigits, alwaysSign);
}

// A comma precedes each digit that has a multiple of three digits after it, so "1234567" becomes
// "1,234,567".
std::string GroupThousands(const std::string& integer) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(integer[static_cast<size_t>(i)]);
    }
    return out;
}

std::string Fixed(double value, int decimals, bool thousands) {
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (!thousands) {
        return text;
    }
    const bool negative = text.front() == '-';
    const size_t start = negative ? 1 : 0;
    const size_t point = text.find('.');
    const std::string integer =
        text.substr(start, point == std::string::npos ? std::string::npos : point - start);
    const std::string tail = point == std::string::npos ? std::string() : text.substr(point);
    return (negative ? "-" : "") + GroupThousands(integer) + tail;
}

} // namespace

std::string FormatFloat(double value, TStringFloatFormat format, int precision, int digits) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    // Precision is held to 1..17; digits serves both as exponent width (0..4) and as fixed
    // decimals (0..18).
    precision = std::clamp(precision, 1, 17);
    const int expDigits = std::clamp(digits, 0, 4);
    const int decimals = std::clamp(digits, 0, 18);
    if (value == 0.0) {
        // -0.0 compares equal to 0.0, so this assignment drops its sign.
        value = 0.0; // no "-0"
    }
    const Decimal d = Round(value, precision);

    switch (format) {
    case TStringFloatFormat::sffExponent:
        return Scientific(d, false, expDigits, true);
    case TStringFloatFormat::sffFixed:
    case TStringFloatFormat::sffNumber:
    case TStringFloatFormat::sffCurrency: {
        // Too many integer digits for the precision switch to exponent form: 123456 at precision 3
        // has exponent 5, and 6 > 3, so with digits 2 it prints "1.23E+05".
        if (value != 0.0 && d.exponent + 1 > precision) {
            return Scientific(d, false, expDigits, true);
        }
        const bool thousands = format != TStringFloatFormat::sffFixed;
        // Formats the unrounded value, so precision only decides the test above.
        const std::string text = Fixed(value, decimals, thousands);
        return format == TStringFloatFormat::sffCurrency ? "$" + text : text;
    }
    case TStringFloatFormat::sffGeneral:
    default:
        break;
    }

    if (value == 0.0) {
        return "0";
    }
    // Plain notation needs every integer digit to fit in the precision and a magnitude of at least
    // 1e-5. Otherwise exponent form is used without trailing zeros or a plus sign: 1e-7 at
    // precision 3 with digits 2 gives "1E-07".
    const bool fixed = d.exponent + 1 <= precision && std::fabs(value) >= 0.00001;
    if (!fixed) {
        return Scientific(d, true, expDigits, false);
    }
    // The digits placed around the point: exponent + 1 of them before it.
    std::string integer;
    std::string fraction;
    // 1234.5 at precision 6: digits "123450" and exponent 3 put four digits before the point and
    // "50" after it, stripped to "1234.5".
    if (d.exponent >= 0) {
        const size_t before = static_cast<size_t>(d.exponent) + 1;
        integer = d.digits.substr(0, before);
        if (integer.size() < before) {
            integer.append(before - integer.size(), '0');
        }
        fraction = d.digits.size() > before ? d.digits.substr(before) : std::string();
    } else {
        integer = "0";
        // 0.0123 at precision 3: digits "123" and exponent -2 give one leading zero in the
        // fraction, so the result is "0.0123".
        fraction = std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    }
    fraction = StripZeros(fraction);
    return (d.negative ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}
