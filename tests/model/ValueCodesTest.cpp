/*
 * Pins down the conversions between the unit's integer codes and user values. Frequency codes run
 * at 30 steps per octave around 1000 Hz, EQ gain codes in 0.1 dB steps around code 120, and Q
 * indices follow QFactorTable. Delays convert to samples from milliseconds, metres and feet. The
 * file also fixes the gain, half-dB and preset-number texts, the decimal-text check, and the
 * shared tables and suffix lists. Loops over every code check that each pair of converters inverts
 * each other, and edge cases check rounding, truncation and saturation.
 */
#include "model/ValueCodes.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ValueCodes, FreqCodeToHzFollowsThirtyStepsPerOctave) {
    // Code 170 is exactly 1000 Hz, and each code is a factor of FreqStep, so 200 is one octave up
    // and 140 one down.
    EXPECT_DOUBLE_EQ(FreqCodeToHz(170), 1000.0);
    EXPECT_NEAR(FreqCodeToHz(200), 2000.0, 1e-9);
    EXPECT_NEAR(FreqCodeToHz(140), 500.0, 1e-9);
    // 1000 Hz × 2^(-170/30) ≈ 19.686 Hz for code 0.
    EXPECT_NEAR(FreqCodeToHz(0), 19.686, 0.001);
    EXPECT_NEAR(FreqCodeToHz(300), 20158.7, 0.05);
}

TEST(ValueCodes, EveryFreqCodeSurvivesTheRoundTrip) {
    for (int code = 0; code <= kFreqCodeMax; ++code) {
        // Every code from 0 to kFreqCodeMax must come back unchanged, so rounding error in the
        // logarithm must never tip a code to its neighbour.
        EXPECT_EQ(HzToFreqCode(FreqCodeToHz(code)), code) << "code " << code;
    }
}

TEST(ValueCodes, HzToFreqCodeRoundsToTheNearestCode) {
    struct Case {
        double hz;
        int code;
    };
    // Worked example: 1013 Hz is 30·log2(1.013) ≈ 0.56 codes above 170 and rounds to 171. 1010 Hz
    // is ≈ 0.43 and stays 170. 25000 Hz gives ≈ 309.3 and stays 309, with no upper clamp.
    const Case cases[] = {{1000.0, 170},
                          {20.0, 1},
                          {19.686, 0},
                          {20000.0, 300},
                          {1010.0, 170},
                          {1013.0, 171},
                          {19.5, 0},
                          // Not clamped: below code 0 the result truncates toward zero, callers limit it.
                          {19.0, -1},
                          {10.0, -29},
                          {25000.0, 309}};
    for (const Case& c : cases) {
        EXPECT_EQ(HzToFreqCode(c.hz), c.code) << c.hz << " Hz";
    }
}

TEST(ValueCodes, HzToFreqCodeTakesTheLowerCodeExactlyHalfWay) {
    // Find a frequency whose t is exactly 170.5 in double arithmetic; the rule rounds it down,
    // and the next larger frequency up.
    const auto t = [](double hz) { return std::log(hz * 0.001) / std::log(FreqStep) + 170.0; };
    // Starts at the exact midpoint in real numbers and walks at most 64 representable doubles
    // either way until t is exactly 170.5 in double arithmetic.
    double hz = 1000.0 * std::pow(FreqStep, 0.5);
    for (int i = 0; i < 64 && t(hz) < 170.5; ++i) {
        hz = std::nextafter(hz, 2000.0);
    }
    for (int i = 0; i < 64 && t(hz) > 170.5; ++i) {
        hz = std::nextafter(hz, 0.0);
    }
    ASSERT_EQ(t(hz), 170.5);
    EXPECT_EQ(HzToFreqCode(hz), 170);
    double above = hz;
    // Moves to the first double whose t exceeds 170.5, which must round up.
    while (t(above) == 170.5) {
        above = std::nextafter(above, 2000.0);
    }
    EXPECT_EQ(HzToFreqCode(above), 171);
}

TEST(ValueCodes, EqGainCodes) {
    // Code 120 is 0 dB and each code is 0.1 dB, so codes 0 and 240 are -12 and +12 dB. The result
    // is long double, hence the casts.
    EXPECT_EQ(EqGainCodeToDb(120), 0.0L);
    EXPECT_NEAR(static_cast<double>(EqGainCodeToDb(0)), -12.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(EqGainCodeToDb(240)), 12.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(EqGainCodeToDb(125)), 0.5, 1e-12);

    struct Case {
        double db;
        int code;
    };
    // Truncation toward zero, not rounding.
    const Case cases[] = {{-0.05, 120}, {-0.15, 119}, {0.3, 123}, {0.19, 121}, {-0.19, 119},
                          {12.0, 240},  {-12.0, 0},   {0.0, 120}, {-0.0, 120}};
    for (const Case& c : cases) {
        EXPECT_EQ(DbToEqGainCode(c.db), c.code) << c.db << " dB";
    }
}

TEST(ValueCodes, EveryEqGainCodeSurvivesTheRoundTrip) {
    for (int code = 0; code <= kEqGainCodeMax; ++code) {
        // Both the long double from EqGainCodeToDb and the double product must truncate back to
        // the same code, even where the product falls a hair off a whole step.
        EXPECT_EQ(DbToEqGainCode(static_cast<double>(EqGainCodeToDb(code))), code) << "code " << code;
        // The band table holds the gain as step x 0.1 in double.
        EXPECT_EQ(DbToEqGainCode((code - kEqGainCodeZero) * 0.1), code) << "code " << code;
    }
}

TEST(ValueCodes, EveryQOfTheTableGivesItsOwnIndex) {
    for (int index = 0; index <= kQIndexMax; ++index) {
        // The table holds floats, yet each entry must still map back to its own index.
        EXPECT_EQ(QToIndex(QFactorTable[index]), index) << "Q " << QFactorTable[index];
    }
}

TEST(ValueCodes, QToIndexCases) {
    // The index is 100 minus n, where n rounds r = log(128/Q)/log(1.0596). Q 128 gives r 0 and
    // index 100. Q 3.0 gives r ≈ 64.84, n 65, index 35.
    EXPECT_EQ(QToIndex(128.0), 100);
    EXPECT_EQ(QToIndex(0.4), 0);
    EXPECT_EQ(QToIndex(2.8), 34);
    EXPECT_EQ(QToIndex(3.0), 35);
    EXPECT_EQ(QToIndex(0.71), 10);
    EXPECT_EQ(QToIndex(1.5), 23);
}

TEST(ValueCodes, QToIndexDecidesHalvesOnFifteenDigits) {
    const auto qFor = [](double r) { return 128.0 / std::pow(1.0596, r); };
    const auto rOf = [](double q) { return std::log(128.0 / q) / std::log(1.0596); };
    // r a hair below 10.5 reads "10.5" with 15 digits and goes up: n = 11, index 89.
    const double nearHalf = qFor(10.5 - 1e-14);
    ASSERT_LT(rOf(nearHalf), 10.5);
    ASSERT_GT(rOf(nearHalf), 10.49999999999996);
    EXPECT_EQ(QToIndex(nearHalf), 89);
    EXPECT_EQ(QToIndex(qFor(10.5)), 89);
    // Visibly below the half it goes down.
    EXPECT_EQ(QToIndex(qFor(10.4999999999)), 90);
    EXPECT_EQ(QToIndex(qFor(10.49)), 90);
    EXPECT_EQ(QToIndex(qFor(10.51)), 89);
}

TEST(ValueCodes, QToIndexOfAZeroQDoesNotFault) {
    // No caller passes it (Q is limited to 0.4..128 first); the result only has to be defined.
    EXPECT_LT(QToIndex(0.0), 0);
    EXPECT_EQ(QToIndex(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ValueCodes, DelayToSamples) {
    struct Case {
        double value;
        int unit;
        int samples;
    };
    const Case cases[] = {
        {680.0, 0, 65280}, {0.0, 0, 0},     {1.0, 0, 96},  {0.1, 0, 9}, // ms
        {1.0, 1, 279},     {0.0, 1, 0},     {2.0, 1, 558},              // m: 279.48 per metre
        {1.0, 2, 85},      {10.0, 2, 851},                              // ft: 85.18 per foot
        {1.603, 1, 447},   {2.061, 1, 575},                             // 447.9999.. in extended precision
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DelayToSamples(c.value, c.unit), c.samples) << c.value << " unit " << c.unit;
    }
}

TEST(ValueCodes, DelayToSamplesSaturatesInsteadOfOverflowing) {
    // Huge or infinite delays clamp to INT_MAX instead of overflowing the int conversion, and NaN
    // maps to 0.
    EXPECT_EQ(DelayToSamples(1e12, 0), std::numeric_limits<int>::max());
    EXPECT_EQ(DelayToSamples(1e12, 2), std::numeric_limits<int>::max());
    EXPECT_EQ(DelayToSamples(std::numeric_limits<double>::infinity(), 1), std::numeric_limits<int>::max());
    EXPECT_EQ(DelayToSamples(std::numeric_limits<double>::quiet_NaN(), 0), 0);
}

TEST(ValueCodes, FormatGainText) {
    struct Case {
        int position;
        const char* text;
    };
    const Case cases[] = {
        {0, "+0.0dB"},     {120, "+12.0dB"},  {5, "+0.5dB"},     {15, "+1.5dB"},
        {-1, "-0.1dB"},    {-199, "-19.9dB"}, {-200, "-20.0dB"}, {-201, "-20.5dB"},
        {-202, "-21.0dB"}, {-280, "-60.0dB"}, {-35, "-3.5dB"},   {33, "+3.3dB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGainText(c.position), c.text) << "position " << c.position;
    }
}

// The dynamics thresholds: a sign always, one decimal, no padding; the lowest int keeps its sign.
TEST(ValueCodes, FormatHalfDbText) {
    const struct {
        int position;
        const char* text;
    } cases[] = {
        {0, "+0.0dB"},     {1, "+0.5dB"},    {3, "+1.5dB"},
        {-1, "-0.5dB"},    {-40, "-20.0dB"}, {-41, "-20.5dB"},
        {-180, "-90.0dB"}, {40, "+20.0dB"},  {std::numeric_limits<int>::min(), "-1073741824.0dB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatHalfDbText(c.position), c.text) << c.position;
    }
}

TEST(ValueCodes, PresetNumberTextAtTheEndsOfEachKind) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{0, "F00"}, {1, "U01"}, {9, "U09"}, {10, "U10"}, {20, "U20"}, {255, "U255"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PresetNumberText(c.number), c.text) << c.number;
    }
}

TEST(ValueCodes, IsDecimalText) {
    EXPECT_TRUE(IsDecimalText("12.5"));
    // Only the characters are checked, not the form: the empty string and "1.2.3" pass.
    EXPECT_TRUE(IsDecimalText(""));
    EXPECT_TRUE(IsDecimalText("0123456789"));
    EXPECT_TRUE(IsDecimalText("1.2.3"));
    EXPECT_TRUE(IsDecimalText("."));
    EXPECT_FALSE(IsDecimalText("-3"));
    EXPECT_FALSE(IsDecimalText("1e3"));
    EXPECT_FALSE(IsDecimalText("1,5"));
    EXPECT_FALSE(IsDecimalText(" 1"));
    EXPECT_FALSE(IsDecimalText("12ms"));
    // The explicit length keeps the embedded NUL in the view, and the NUL is rejected like any
    // other non-digit.
    EXPECT_FALSE(IsDecimalText(std::string_view("1\0"
                                                "2",
                                                3)));
}

TEST(ValueCodes, QFactorTable) {
    // Entries are compared with float literals, so each must be exactly the float nearest the
    // written value.
    EXPECT_EQ(QFactorTable[0], 0.4f);
    EXPECT_EQ(QFactorTable[2], 0.45f);
    EXPECT_EQ(QFactorTable[16], 1.0f);
    EXPECT_EQ(QFactorTable[35], 3.0f);
    EXPECT_EQ(QFactorTable[56], 10.1f);
    EXPECT_EQ(QFactorTable[99], 121.0f);
    EXPECT_EQ(QFactorTable[100], 128.0f);
    for (int i = 1; i <= kQIndexMax; ++i) {
        EXPECT_LT(QFactorTable[i - 1], QFactorTable[i]) << "index " << i;
    }
}

TEST(ValueCodes, CompressorRatioTables) {
    const std::string_view names[] = {"1.0", "1.1", "1.3", "1.5", "1.7", "2.0", "2.5", "3.0",
                                      "3.5", "4.0", "5.0", "6.0", "8.0", "10",  "20",  "Limit"};
    const double ratios[] = {1.0, 1.1, 1.3, 1.5, 1.7, 2.0,  2.5,  3.0,
                             3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1};
    for (int i = 0; i <= kCompRatioMax; ++i) {
        // Names and ratios run in step. The entry named "Limit" carries 20.1, just above the "20"
        // entry.
        EXPECT_EQ(CompRatioNames[i], names[i]);
        EXPECT_EQ(RatioTable[i], ratios[i]);
    }
}

TEST(ValueCodes, PeqTypeNamesAreTwelveCharactersWithTheirBlanks) {
    const std::string_view names[] = {" Peak       ", " Low Shelf  ", " High Shelf ", " HPF -6dB   ",
                                      " HPF -12dB  ", " LPF -6dB   ", " LPF -12dB  ", " Allpass 1  ",
                                      " Allpass 2  ", "   BYPASS   "};
    for (size_t i = 0; i < PeqTypeNames.size(); ++i) {
        EXPECT_EQ(PeqTypeNames[i], names[i]);
        // Every name is padded with blanks to exactly 12 characters.
        EXPECT_EQ(PeqTypeNames[i].size(), 12u);
    }
}

TEST(ValueCodes, SharedConstants) {
    EXPECT_EQ(TitleText, "Narvo DSP Processor Editor");
    EXPECT_EQ(VersionText, "V2.0");
    // FreqStep is the 30th root of 2, which gives 30 frequency codes per octave.
    EXPECT_NEAR(std::pow(FreqStep, 30), 2.0, 1e-12);
    EXPECT_EQ(SpeedOfSound, 343.5f);
    EXPECT_EQ(PhaseLimit, 18.0);
    EXPECT_DOUBLE_EQ(PhaseScale, 18.0 / std::numbers::pi);
    EXPECT_DOUBLE_EQ(std::numbers::pi * PhaseScale, 18.0); // 180 degrees is 18 curve units
}

TEST(ValueCodes, UnitSuffixes) {
    // Each list holds the letter-case variants of one unit. Metres have only two because "m" is a
    // single letter.
    EXPECT_EQ(GainSuffixes, (std::array<std::string_view, 4>{"dB", "DB", "db", "Db"}));
    EXPECT_EQ(TimeSuffixes, (std::array<std::string_view, 4>{"ms", "Ms", "mS", "MS"}));
    EXPECT_EQ(MetreSuffixes, (std::array<std::string_view, 2>{"m", "M"}));
    EXPECT_EQ(FeetSuffixes, (std::array<std::string_view, 4>{"ft", "Ft", "fT", "FT"}));
}

} // namespace
