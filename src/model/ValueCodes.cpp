#include "ValueCodes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Conversions truncate toward zero. A typed value far outside any code (a delay of 1e12 ms, a Q of
// 0) would make the plain cast undefined, so out-of-range results saturate instead and NaN gives 0;
// callers clamp the result to the code's range anyway.
template <typename Real> int SaturatingTrunc(Real value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<Real>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<Real>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Nearest whole number of |r|, decided on the digits that a 15-digit general format shows: a value
// a rounding error below a half, such as 10.49999999999999, reads "10.5" and goes up.
double RoundMagnitudeBy15Digits(double r) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::general, 15);
    if (ec != std::errc()) {
        return std::trunc(std::fabs(r) + 0.5);
    }
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    double written = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), written);
    double whole = std::trunc(written);
    // An exponent form is either below 1e-4 (first decimal digit 0) or already whole.
    if (text.find('e') == std::string_view::npos) {
        const size_t point = text.find('.');
        if (point != std::string_view::npos && point + 1 < text.size() && text[point + 1] >= '5') {
            whole += 1.0;
        }
    }
    return whole;
}

} // namespace

const std::array<float, 101> QFactorTable = {
    0.4f,   0.42f, 0.45f, 0.47f, 0.5f,  0.53f, 0.56f,  0.59f,  0.63f,  0.67f,  // 0..9
    0.71f,  0.75f, 0.79f, 0.84f, 0.89f, 0.94f, 1.0f,   1.06f,  1.12f,  1.19f,  // 10..19
    1.26f,  1.3f,  1.4f,  1.5f,  1.6f,  1.7f,  1.8f,   1.9f,   2.0f,   2.1f,   // 20..29
    2.2f,   2.4f,  2.5f,  2.7f,  2.8f,  3.0f,  3.2f,   3.4f,   3.6f,   3.8f,   // 30..39
    4.0f,   4.2f,  4.5f,  4.8f,  5.0f,  5.3f,  5.7f,   6.0f,   6.3f,   6.7f,   // 40..49
    7.1f,   7.6f,  8.0f,  8.5f,  9.0f,  9.5f,  10.1f,  10.7f,  11.3f,  12.0f,  // 50..59
    12.7f,  13.5f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f,  19.0f,  20.0f,  21.0f,  // 60..69
    23.0f,  24.0f, 25.0f, 27.0f, 29.0f, 30.0f, 32.0f,  34.0f,  36.0f,  38.0f,  // 70..79
    40.0f,  43.0f, 45.0f, 48.0f, 51.0f, 54.0f, 57.0f,  60.0f,  64.0f,  68.0f,  // 80..89
    72.0f,  76.0f, 81.0f, 85.0f, 91.0f, 96.0f, 102.0f, 108.0f, 114.0f, 121.0f, // 90..99
    128.0f,                                                                    // 100
};

const std::array<std::string_view, 16> CompRatioNames = {"1.0", "1.1", "1.3", "1.5",  "1.7", "2.0",
                                                         "2.5", "3.0", "3.5", "4.0",  "5.0", "6.0",
                                                         "8.0", "10",  "20",  "Limit"};

const std::array<double, 16> RatioTable = {1.0, 1.1, 1.3, 1.5, 1.7, 2.0,  2.5,  3.0,
                                           3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1};

// Twelve characters each: the band table's type list lines them up in a fixed-width font.
const std::array<std::string_view, 10> PeqTypeNames = {
    " Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ", " HPF -12dB  ",
    " LPF -6dB   ", " LPF -12dB  ", " Allpass 1  ", " Allpass 2  ", "   BYPASS   ",
};

const double PhaseScale = PhaseLimit / 180.0 * 180.0 / std::numbers::pi;

const std::array<std::string_view, 4> GainSuffixes = {"dB", "DB", "db", "Db"};
const std::array<std::string_view, 4> TimeSuffixes = {"ms", "Ms", "mS", "MS"};
const std::array<std::string_view, 2> MetreSuffixes = {"m", "M"};
const std::array<std::string_view, 4> FeetSuffixes = {"ft", "Ft", "fT", "FT"};

double FreqCodeToHz(int code) {
    return 1000.0 * std::pow(FreqStep, code - kFreqCodeKHz);
}

int HzToFreqCode(double hz) {
    // Kept in double on purpose: the half-way test must see the same t as every other caller.
    const double t = std::log(hz * 0.001) / std::log(FreqStep) + kFreqCodeKHz;
    const double c = std::trunc(t);
    return SaturatingTrunc(t - c > 0.5 ? c + 1.0 : c);
}

long double EqGainCodeToDb(int code) {
    return static_cast<long double>(code - kEqGainCodeZero) * 0.1L;
}

int DbToEqGainCode(double db) {
    const double tenths = db * 10.0;
    return SaturatingTrunc(std::trunc(tenths) + kEqGainCodeZero);
}

int QToIndex(double q) {
    const double r = std::log(128.0 / q) / std::log(1.0596);
    if (std::isnan(r)) {
        return 0;
    }
    const double n = std::signbit(r) ? -RoundMagnitudeBy15Digits(r) : RoundMagnitudeBy15Digits(r);
    return SaturatingTrunc(kQIndexMax - n);
}

int DelayToSamples(double value, int delayUnit) {
    long double samples = static_cast<long double>(value) * 96.0L;
    if (delayUnit == 1 || delayUnit == 2) {
        samples = samples * 1000.0L / static_cast<long double>(SpeedOfSound);
        if (delayUnit == 2) {
            samples *= 0.30480370641307L;
        }
    }
    // Any other unit counts as milliseconds.
    return SaturatingTrunc(std::trunc(samples));
}

std::string FormatGainText(int position) {
    char sign = '+';
    double value = 0.0;
    if (position >= 0) {
        value = position * 0.1;
    } else {
        sign = '-';
        const long long a = -static_cast<long long>(position);
        value = a <= 200 ? static_cast<double>(a) * 0.1 : static_cast<double>(a - 200) * 0.5 + 20.0;
    }
    // "%3.1f" without the locale: to_chars always writes a point.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    std::string digits = ec == std::errc() ? std::string(buf, end) : std::string("0.0");
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), ' ');
    }
    return sign + digits + "dB";
}

std::string FormatHalfDbText(int position) {
    // Widened first: the magnitude of the lowest int does not fit an int.
    const long long halves = position;
    const double value = static_cast<double>(halves < 0 ? -halves : halves) * 0.5;
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    const std::string digits = ec == std::errc() ? std::string(buf, end) : std::string("0.0");
    return (position < 0 ? "-" : "+") + digits + "dB";
}

std::string PresetNumberText(int number) {
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    std::string digits(buf, ec == std::errc() ? end : buf);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return (number >= 1 ? "U" : "F") + digits;
}

bool IsDecimalText(std::string_view text) {
    for (char c : text) {
        if ((c < '0' || c > '9') && c != '.') {
            return false;
        }
    }
    return true;
}
