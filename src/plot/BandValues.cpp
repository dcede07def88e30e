/*
 * Converts an equaliser band's frequency, Q and gain between the integer steps a band row holds
 * and the numbers and texts the band table shows, and reads what a user types into each box. Typed
 * text is first stripped of its unit suffix and checked character by character, then its leading
 * decimal number is read, limited to the box's range and turned into a code. Number text is
 * written and read with to_chars and from_chars, so no locale's decimal sign can change a result.
 * The Q table is converted once, on first use, and kept for the life of the program.
 */
#include "plot/BandValues.h"

#include "model/ValueCodes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int kLowestStep = -kFreqCodeKHz;                // -170
constexpr int kHighestStep = kFreqCodeMax - kFreqCodeKHz; // 130
// A gain step is EqGainCode minus its zero code, so this one limit bounds both signs of the step.
constexpr int kGainStepLimit = kEqGainCodeZero;           // +-120 steps, +-12 dB
constexpr double kGainLimitDb = 12.0;
// The range a typed Q is clamped to before it becomes an index.
constexpr double kQMin = 0.4;
constexpr double kQMax = 128.0;

// Truncates toward zero like a cast, but NaN gives 0 and anything beyond int's range gives the
// nearest end, where a plain cast would be undefined.
int SaturatingTrunc(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// "%<width>.<decimals>f" without the user's locale.
std::string PaddedFixed(double value, int decimals, std::size_t width) {
    // Big enough for the fixed text of any finite double, whose whole part can run to 309 digits,
    // plus the few decimals asked for.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // A failed conversion shows "0" rather than an empty box.
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

// Up to 15 significant digits, no trailing zeros ("0.3", "-12", "0.35").
std::string General15(double value) {
    if (value == 0.0) {
        // The comparison also holds for -0.0, and assigning a literal 0.0 replaces it with +0.0.
        value = 0.0; // no "-0"
    }
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The decimal number at the start of the text: an optional "-", digits, an optional "." and
// digits. Anything else (a ",", a blank, a letter) ends it; no number at all reads 0.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + i, value);
    if (ec == std::errc::result_out_of_range) {
        // On result_out_of_range, from_chars leaves value unset, so the sign is taken from the
        // text's first character instead.
        return text[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return ec == std::errc() ? value : 0.0;
}

// Drops the last `count` characters when the text holds `suffix` anywhere; true when it did.
bool DropWhenContained(std::string& text, std::string_view suffix, std::size_t count) {
    if (text.find(suffix) == std::string::npos) {
        return false;
    }
    // The characters erased are always the last ones, wherever the suffix was found: "10Hz"
    // becomes "10", while "Hz10" becomes "Hz" and is then refused.
    text.erase(text.size() - std::min(count, text.size()));
    return true;
}

std::size_t Count(std::string_view text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

bool OnlyOf(std::string_view text, std::string_view allowed) {
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos;
    });
}

// The frequency and Q boxes refuse the same texts.
bool IsPlainPositiveText(std::string_view t) {
    // "00" and "0.0" still pass and read as 0; a "," passes here but ends the number when it is
    // read.
    return !t.empty() && t != "." && t != "0" && OnlyOf(t, ".,") && Count(t, '.') <= 1;
}

// The Q table as decimal doubles (0.71, not the float 0.70999998): the shortest text of each
// single-precision entry read back in double precision.
const std::array<double, kQIndexMax + 1>& QTable() {
    static const std::array<double, kQIndexMax + 1> table = [] {
        std::array<double, kQIndexMax + 1> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            char buf[32];
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, QFactorTable[i]);
            double value = QFactorTable[i];
            if (ec == std::errc()) {
                // When the float cannot be written, the entry keeps its plain widened value.
                std::from_chars(buf, end, value);
            }
            t[i] = value;
        }
        return t;
    }();
    return table;
}

} // namespace

int FreqStepFromHz(double hz) {
    if (std::isnan(hz) || hz <= 0.0) {
        return kLowestStep;
    }
    const double v = std::log(hz * 0.001) / std::log(FreqStep);
    // v is infinite for an infinite hz, or for one so small that hz * 0.001 becomes 0.
    if (std::isinf(v)) {
        return v > 0 ? kHighestStep : kLowestStep;
    }
    const double a = std::fabs(v);
    // From here on the exponent is at most 8, so the rounded whole part, at most 999 * 10^6, fits
    // an int.
    if (a >= 1e9) {
        return SaturatingTrunc(v);
    }
    if (a == 0.0) {
        return 0;
    }
    // Round to three significant digits on the exact decimal digits of v, halves away from zero.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 20);
    if (ec != std::errc()) {
        return SaturatingTrunc(v);
    }
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    int exponent = 0;
    // from_chars reads a "-" but not a "+", so a "+" after the "e" is skipped.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // The text looks like "d.ddd…e±x", so m holds the first three digits, from 100 to 999. For
    // 1480 Hz, v is 16.968…, m is 169, the fourth digit 6 rounds it to 170, and with exponent 1
    // the step is 17.
    int m = (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    if (text[4] >= '5') {
        ++m;
    }
    // The rounding carried to a fourth digit, as 9.996 does to 10.0, so the same value is kept as
    // 100 times a power of ten one higher.
    if (m == 1000) {
        m = 100;
        ++exponent;
    }
    // The rounded value is m * 10^(exponent - 2).
    long long whole = 0;
    int firstDecimal = 0;
    if (exponent >= 2) {
        whole = m;
        for (int k = 2; k < exponent; ++k) {
            whole *= 10;
        }
    } else if (exponent == 1) {
        whole = m / 10;
        firstDecimal = m % 10;
    } else if (exponent == 0) {
        whole = m / 100;
        firstDecimal = (m / 10) % 10;
    } else if (exponent == -1) {
        firstDecimal = m / 100;
    }
    // 2.55 keeps 2, while 2.6 goes out to 3; for a below 0.1, both whole and firstDecimal stay 0
    // and the step is 0.
    if (firstDecimal >= 6) {
        ++whole;
    }
    return static_cast<int>(v < 0 ? -whole : whole);
}

std::string FreqText(double hz) {
    if (hz >= 1000.0) {
        // The width pads short texts: 9.5 Hz shows as " 9.5Hz", while 99.2 Hz needs no padding.
        return PaddedFixed(hz / 1000.0, 2, 4) + "KHz";
    }
    return PaddedFixed(hz, 1, 4) + "Hz";
}

std::string FreqStepText(int step) {
    return FreqText(1000.0 * std::pow(FreqStep, static_cast<double>(step)));
}

double QIndexValue(int qIndex) {
    return QTable()[static_cast<std::size_t>(std::clamp(qIndex, 0, kQIndexMax))];
}

std::string QIndexText(int qIndex) {
    // With a width of 0, no padding is added.
    return PaddedFixed(QIndexValue(qIndex), 2, 0);
}

int GainStepFromDb(double db) {
    const double tenths = db * 10.0;
    if (!std::isfinite(tenths)) {
        return SaturatingTrunc(tenths);
    }
    // A whole number of tenths that the product misses by a rounding error (2.9999999999999996)
    // counts as that number; anything else truncates (0.35 dB is 3 steps).
    const std::string shown = General15(tenths);
    double read = tenths;
    // When the text cannot be read back, read keeps the unrounded product.
    std::from_chars(shown.data(), shown.data() + shown.size(), read);
    // 0.3 dB gives a product of 3.0000000000000004, which is shown as "3" and so gives 3 steps;
    // 0.35 dB gives 3.5, which is not whole and truncates to 3.
    if (read == std::trunc(read)) {
        return SaturatingTrunc(read);
    }
    return SaturatingTrunc(std::trunc(tenths));
}

std::string GainText(double db) {
    return General15(db) + "dB";
}

int FreqTextToStep(double x, bool kHz) {
    if (kHz) {
        x *= 1000.0;
    }
    // No logarithm of zero (or of a negative or NaN value): the lowest code.
    if (std::isnan(x) || x <= 0.0) {
        return 0;
    }
    return std::clamp(HzToFreqCode(x), 0, kFreqCodeMax);
}

std::optional<int> TypedFreqCode(std::string_view text) {
    std::string t(text);
    for (std::string_view hz : {"HZ", "Hz", "hZ", "hz"}) {
        // All four spellings are tried in turn, and each one found drops two more characters from
        // the end.
        DropWhenContained(t, hz, 2);
    }
    bool kHz = false;
    for (std::string_view k : {"k", "K"}) {
        // The call comes before the ||, so both "k" and "K" are looked for even after one of them
        // has been dropped.
        kHz = DropWhenContained(t, k, 1) || kHz;
    }
    if (!IsPlainPositiveText(t)) {
        return std::nullopt;
    }
    return FreqTextToStep(LeadingNumber(t), kHz);
}

std::optional<int> TypedQIndex(std::string_view text) {
    if (!IsPlainPositiveText(text)) {
        return std::nullopt;
    }
    const double q = std::clamp(LeadingNumber(text), kQMin, kQMax);
    return std::clamp(QToIndex(q), 0, kQIndexMax);
}

std::optional<int> TypedGainStep(std::string_view text) {
    std::string t(text);
    for (std::string_view db : {"DB", "Db", "dB", "db"}) {
        DropWhenContained(t, db, 2);
    }
    // A "-" anywhere passes this check, but the number is read only from the start, so "5-" gives
    // 5 dB.
    if (t.empty() || t == "-" || t == "." || !OnlyOf(t, ".,-") || Count(t, '.') > 1 || Count(t, '-') > 1) {
        return std::nullopt;
    }
    if (const std::size_t point = t.find('.'); point != std::string::npos) {
        if (point + 1 >= t.size()) {
            return std::nullopt;
        }
        t.erase(point + 2); // one decimal: 3.25 is 3.2
    }
    const double g = std::clamp(LeadingNumber(t), -kGainLimitDb, kGainLimitDb);
    // GainStepFromDb of the clamped gain already lies within ±120; this clamp keeps the result
    // inside the row's range whatever that function returns.
    return std::clamp(GainStepFromDb(g), -kGainStepLimit, kGainStepLimit);
}
