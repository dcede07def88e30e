/*
 * Table-driven checks of the conversions between band settings and their codes, steps and texts.
 * They cover frequency steps and their Hz/KHz text, Q indices, gain steps and gain text, and the
 * parsing of typed entries into codes. Each test walks a local array of input and expected pairs
 * and streams the input into the failure message, so a failing row names itself. The typed-entry
 * tests share TypedCase, where an empty optional means the text must be refused rather than
 * limited.
 */
#include "plot/BandValues.h"

#include "model/ValueCodes.h"

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(BandValues, FrequencyStepOfAFrequency) {
    struct Case {
        double hz;
        int step;
    };
    // Step 0 is 1000 Hz and the scale runs from step -170 to 130. Anything at or below zero, and
    // NaN, lands on the lowest step instead of reaching a logarithm.
    const Case cases[] = {
        {19.686, -170}, {100.0, -100}, {1500.0, 17}, {1000.0, 0},
        {20158.7, 130}, {999.0, 0},    {1010.0, 0},  {1016.0, 1}, // v = 0.43 stays, 0.68 goes out
        {0.0, -170},    {-5.0, -170},  {NAN, -170},               // no logarithm of nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqStepFromHz(c.hz), c.step) << c.hz;
    }
}

TEST(BandValues, EveryCodeOfTheScaleGivesItsOwnStep) {
    // Round trip over the whole code range: each code's own frequency must map back to its offset
    // from the 1 kHz code, even after being narrowed to float, so float rounding may not push a
    // value across a step boundary.
    for (int code = 0; code <= kFreqCodeMax; ++code) {
        const double hz = FreqCodeToHz(code);
        EXPECT_EQ(FreqStepFromHz(hz), code - kFreqCodeKHz) << code;
        EXPECT_EQ(FreqStepFromHz(static_cast<float>(hz)), code - kFreqCodeKHz) << code << " (single)";
    }
}

TEST(BandValues, FrequencyText) {
    struct Case {
        int step;
        const char* text;
    };
    // Below step 0 the text is in Hz with one decimal; from step 0 up it is in KHz with two
    // decimals, e.g. step 130 gives 20.16KHz.
    const Case cases[] = {{-170, "19.7Hz"}, {-100, "99.2Hz"}, {-1, "977.2Hz"},  {0, "1.00KHz"},
                          {17, "1.48KHz"},  {18, "1.52KHz"},  {130, "20.16KHz"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FreqStepText(c.step), c.text) << c.step;
    }
}

TEST(BandValues, FrequencyTextTurnsToKHzAtExactly1000Hz) {
    // The band table and a curve's parameter text both write a frequency so.
    struct Case {
        double hz;
        const char* text;
    };
    // 999.9 stays in Hz and only 1000.0 itself switches unit, so there is no rounding into KHz
    // just below the boundary.
    const Case cases[] = {{999.9, "999.9Hz"}, {1000.0, "1.00KHz"}, {1500.0, "1.50KHz"}, {19.7, "19.7Hz"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FreqText(c.hz), c.text) << c.hz;
    }
}

TEST(BandValues, QTextAndValueStayInsideTheTable) {
    struct Case {
        int index;
        const char* text;
        double q;
    };
    // Index 0 is the smallest Q (0.40) and 100 the largest (128.00). Text and value come from the
    // same entry, and out-of-range indices are clamped, never read past the table.
    const Case cases[] = {{0, "0.40", 0.4},       {10, "0.71", 0.71},     {20, "1.26", 1.26},
                          {56, "10.10", 10.1},    {100, "128.00", 128.0}, // the table's ends
                          {150, "128.00", 128.0}, {-3, "0.40", 0.4}};     // beyond: the nearest end
    for (const Case& c : cases) {
        EXPECT_EQ(QIndexText(c.index), c.text) << c.index;
        EXPECT_EQ(QIndexValue(c.index), c.q) << c.index;
    }
}

TEST(BandValues, GainStepOfAGain) {
    struct Case {
        double db;
        int step;
    };
    // Steps are tenths of a decibel, limited to -120..120, and NaN gives 0. Note that 0.35 maps to
    // 3 while a value a hair under 3.0 still maps to 30.
    const Case cases[] = {
        {0.3, 3},      {-1.7, -17}, {12.0, 120}, {0.35, 3}, {-0.35, -3}, {0.7, 7}, {2.9999999999999996, 30},
        {-12.0, -120}, {NAN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GainStepFromDb(c.db), c.step) << c.db;
    }
    // Every gain code's own dB value, and the plain step times 0.1, must both come back as that
    // code's offset from the zero code.
    for (int code = 0; code <= kEqGainCodeMax; ++code) {
        EXPECT_EQ(GainStepFromDb(static_cast<double>(EqGainCodeToDb(code))), code - kEqGainCodeZero) << code;
        EXPECT_EQ(GainStepFromDb((code - kEqGainCodeZero) * 0.1), code - kEqGainCodeZero) << code;
    }
}

TEST(BandValues, GainTextHasNoTrailingZeros) {
    EXPECT_EQ(GainText(0.35), "0.35dB");
    // 3 * 0.1 is slightly above 0.3 in double, yet the text still shows 0.3, so formatting must
    // cut the tiny excess before it drops trailing zeros.
    EXPECT_EQ(GainText(3 * 0.1), "0.3dB");
    EXPECT_EQ(GainText(-12.0), "-12dB");
    EXPECT_EQ(GainText(5.0), "5dB");
    // Negative zero must print without a minus sign.
    EXPECT_EQ(GainText(-0.0), "0dB");
}

TEST(BandValues, FreqTextToStepRoundsAndLimits) {
    struct Case {
        double x;
        bool kHz;
        int code;
    };
    // The flag says whether x is in kHz. The result is a code: 170 is 1 kHz and 300 the top. Zero,
    // negative and huge inputs are clamped to 0 or 300 rather than refused.
    const Case cases[] = {
        {1500.0, false, 188}, {1.5, true, 188}, {1.0, true, 170}, {20.0, true, 300},
        {25.0, true, 300},    {20.0, false, 1}, {10.0, false, 0}, {100.0, false, 70},
        {0.0, false, 0},      {0.0, true, 0},   {-3.0, false, 0}, {1e300, true, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqTextToStep(c.x, c.kHz), c.code) << c.x << (c.kHz ? " kHz" : " Hz");
    }
}

using Typed = std::optional<int>;
// An empty optional marks a case where the typed text must be rejected.
constexpr std::nullopt_t kRefused = std::nullopt;

struct TypedCase {
    const char* text;
    Typed result;
};

TEST(BandValues, TypedFrequency) {
    // A k/K or any-case Hz suffix is accepted, but not after a space. A bare 0 is refused while 00
    // and 0.0 give code 0. Signs, exponents, repeated or lone dots and empty text are refused.
    // Values beyond the scale are clamped to code 300.
    const TypedCase cases[] = {
        {"1.5kHz", 188},  {"1.5k", 188},     {"1.5K", 188},       {"1k", 170},           {"20k", 300},
        {"25k", 300},     {"20", 1},         {"10", 0},           {"100Hz", 70},         {"100hz", 70},
        {"100HZ", 70},    {"00", 0},         {"1500", 188},       {"1,5k", 170},         {"0.0", 0},
        {"9999999", 300}, {"1000.", 170},    {"0", kRefused},     {"1.5 kHz", kRefused}, {"k", kRefused},
        {"", kRefused},   {".", kRefused},   {"1.2.3", kRefused}, {"abc", kRefused},     {"-5", kRefused},
        {"Hz", kRefused}, {"0Hz", kRefused}, {"1e3", kRefused},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(TypedFreqCode(c.text), c.result) << '"' << c.text << '"';
    }
}

TEST(BandValues, TypedQ) {
    // Typed Q values beyond the table are limited to index 0 or 100. A bare 0, a sign, a trailing
    // space or a stray letter makes the entry refused.
    const TypedCase cases[] = {
        {"1.5", 23},         {"3", 35},       {"200", 100},     {"0.1", 0},
        {"00", 0},           {"128", 100},    {"0.71", 10},     {"0.4", 0},
        {"10,5", 56},        {"0", kRefused}, {"", kRefused},   {".", kRefused},
        {"1.2.3", kRefused}, {"q", kRefused}, {"-1", kRefused}, {"3 ", kRefused},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(TypedQIndex(c.text), c.result) << '"' << c.text << '"';
    }
}

TEST(BandValues, TypedGain) {
    // Typed gain clamps to -120..120 steps and accepts a dB suffix in any case. It refuses a
    // trailing dot, a leading plus, a doubled minus and a space before the unit. A trailing minus,
    // as in 1-, is accepted as 10.
    const TypedCase cases[] = {
        {"3.25", 32},       {"0.3", 3},       {"-12.5", -120},  {"13", 120},      {"5dB", 50},
        {"5DB", 50},        {"5db", 50},      {".5", 5},        {"1-", 10},       {"-3.7", -37},
        {"-0.05", 0},       {"0", 0},         {"1,5", 10},      {"3.", kRefused}, {"--1", kRefused},
        {"5 dB", kRefused}, {"", kRefused},   {"-", kRefused},  {".", kRefused},  {"1.2.3", kRefused},
        {"abc", kRefused},  {"dB", kRefused}, {"+3", kRefused},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(TypedGainStep(c.text), c.result) << '"' << c.text << '"';
    }
}

} // namespace
