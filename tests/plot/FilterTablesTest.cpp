/*
 * Checks the filter designs' constant tables against values rebuilt from formulas or written-out
 * lists, not read from the tables under test. It covers the map from slope selector code to design
 * row, the Butterworth damping values, the Bessel sections, the parametric-equaliser type to
 * section type lookup, the graphic equaliser bands, and the band and channel colour tables.
 */
#include "plot/FilterTables.h"

#include "plot/PlotSection.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

namespace {

// Packs red into the low byte, green into the next and blue into the third, the byte order the
// colour tables are compared in.
constexpr TColor Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

// The selector texts name the design: family and roll-off in dB per octave (6 per order).
TEST(FilterTables, SlopeDesignMapFollowsTheSelectorTexts) {
    const char* texts[] = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12", "BW -18", "BL -18",
                           "BW -24", "BL -24", "LK -24", "BW -30", "BL -30", "BW -36", "BL -36",
                           "LK -36", "BW -42", "BL -42", "BW -48", "BL -48", "LK -48"};
    EXPECT_EQ(SlopeDesignMap[0], 0);
    // Code 0 is the bypass row. Codes 1 to 20 follow the texts in order, so code c names texts[c -
    // 1].
    for (int code = 1; code <= 20; ++code) {
        const std::string text = texts[code - 1];
        // substr(4) skips the family, the space and the minus sign, so "BW -12" gives 12 / 6 =
        // order 2.
        const int order = std::stoi(text.substr(4)) / 6;
        int row = 0;
        // Butterworth takes rows 1 to 8 and BL rows 9 to 16. LK, listed only in even orders, takes
        // rows 17 to 20, so "LK -24" with order 4 lands on 16 + 2 = 18.
        if (text.starts_with("BW")) {
            row = order;
        } else if (text.starts_with("BL")) {
            row = 8 + order;
        } else {
            row = 16 + order / 2;
        }
        EXPECT_EQ(SlopeDesignMap[code], row) << text;
    }
}

TEST(FilterTables, SlopeCodesOutsideTheTableBuildTheBypass) {
    // Codes past the table, and negative ones, fall back to row 0, the bypass. Code 5 is "LK -12",
    // row 17.
    for (int code : {21, 100, 255, -1}) {
        EXPECT_EQ(SlopeDesignRow(code), 0) << code;
    }
    EXPECT_EQ(SlopeDesignRow(20), 20);
    EXPECT_EQ(SlopeDesignRow(5), 17);
}

// The damping of a Butterworth pole pair is 2 sin((2k - 1) pi / 2n); odd orders add a real pole.
TEST(FilterTables, ButterworthDampingValues) {
    for (int n = 1; n <= 8; ++n) {
        const auto& row = ButterworthTable[n - 1];
        // Column 0 flags the single real pole of an odd order. Columns 1 to 4 hold the damping of
        // each pole pair and are zero beyond n / 2 pairs.
        EXPECT_EQ(row[0], n % 2 == 1 ? 1.0f : 0.0f) << n;
        for (int k = 1; k <= 4; ++k) {
            if (k <= n / 2) {
                // For order 2, 2 sin(pi / 4) = 1.4142; the 6e-4 tolerance leaves room for rounding
                // in the stored float values.
                const double expected = 2.0 * std::sin((2 * k - 1) * std::numbers::pi / (2.0 * n));
                EXPECT_NEAR(row[k], expected, 6e-4) << "order " << n << " pair " << k;
            } else {
                EXPECT_EQ(row[k], 0.0f) << "order " << n << " pair " << k;
            }
        }
    }
}

// Each Bessel design is 3 dB down at its corner: |H(j1)|^2 = 1/2 over its sections.
TEST(FilterTables, BesselDesignsAreThreeDecibelsDownAtTheCorner) {
    for (int n = 1; n <= 8; ++n) {
        const auto& row = BesselTable[n - 1];
        double power = 1.0;
        int order = 0;
        // A first-order section 1/(1 + a s) at s = j has power 1/(1 + a^2).
        if (row[0].a != 0.0f) {
            power /= 1.0 + row[0].a * row[0].a;
            ++order;
        }
        for (int k = 1; k < 5; ++k) {
            if (row[k].a != 0.0f) {
                // A pair 1/(1 + a s + b s^2) at s = j becomes 1/((1 - b) + j a). For example, a =
                // 1.3617 and b = 0.618 give 0.382^2 + 1.854 = 2.000, so the power is 0.5, or -3.0
                // dB.
                const double re = 1.0 - row[k].b;
                power /= re * re + row[k].a * row[k].a;
                order += 2;
            }
        }
        // Counting the poles also proves that no row holds sections beyond its order.
        EXPECT_EQ(order, n);
        EXPECT_NEAR(10.0 * std::log10(power), -3.0, 0.05) << "order " << n;
    }
}

TEST(FilterTables, PeqTypesAndTheirSections) {
    const int expected[] = {SectionPeak,      SectionLowShelf, SectionHighShelf,
                            SectionLowPass1,  SectionLowPass2, SectionHighPass1,
                            SectionHighPass2, SectionAllPass1, SectionAllPass2};
    // Types 0 to 8 map the same way through the table and through the checked lookup; anything
    // outside that range gives the flat section.
    for (int t = 0; t < 9; ++t) {
        EXPECT_EQ(PeqTypeToSectionType[t], expected[t]);
        EXPECT_EQ(SectionTypeForPeqType(t), expected[t]);
    }
    for (int t : {9, 255, -1}) {
        EXPECT_EQ(SectionTypeForPeqType(t), SectionFlat) << t;
    }
}

TEST(FilterTables, GraphicEqualiserBands) {
    EXPECT_EQ(GeqBandFrequencies.front(), 20.0f);
    EXPECT_EQ(GeqBandFrequencies[17], 1000.0f);
    EXPECT_EQ(GeqBandFrequencies.back(), 20000.0f);
    // Going from 20 Hz to 1 kHz in 17 exact third-octave steps would give 2^(17/3), about 50.8,
    // against the tabled 50. So the ratios only come near the cube root of 2, hence the 0.03
    // tolerance.
    for (size_t i = 1; i < GeqBandFrequencies.size(); ++i) {
        // Third-octave steps: each band about 2^(1/3) above the last.
        EXPECT_NEAR(GeqBandFrequencies[i] / GeqBandFrequencies[i - 1], std::cbrt(2.0), 0.03) << i;
    }
    EXPECT_EQ(GeqBandQ, 8.65);
}

TEST(FilterTables, Colours) {
    const TColor cycle[] = {Rgb(255, 0, 0),     Rgb(255, 255, 0), Rgb(255, 0, 255),   Rgb(0, 255, 255),
                            Rgb(0, 255, 0),     Rgb(0, 0, 255),   Rgb(166, 202, 240), Rgb(128, 0, 128),
                            Rgb(0, 128, 128),   Rgb(128, 0, 0),   Rgb(255, 251, 240), Rgb(128, 128, 0),
                            Rgb(128, 128, 128), Rgb(0, 0, 128)};
    // The 56 entries are four passes over the 14-colour cycle.
    ASSERT_EQ(BandColors.size(), 56u);
    for (size_t i = 0; i < BandColors.size(); ++i) {
        EXPECT_EQ(BandColors[i], cycle[i % 14]) << i;
    }
    // 31 mod 14 = 3 and 32 mod 14 = 4 pick the cycle's fourth and fifth colours, Rgb(0, 255, 255)
    // and Rgb(0, 255, 0).
    EXPECT_EQ(BandColors[31], colors::clAqua); // "HPF"
    EXPECT_EQ(BandColors[32], colors::clLime); // "LPF"
    const TColor channels[] = {Rgb(128, 0, 128),   Rgb(128, 128, 0),   Rgb(255, 0, 0),   Rgb(0, 255, 0),
                               Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255),
                               Rgb(166, 202, 240), Rgb(255, 251, 240), Rgb(128, 0, 128), Rgb(128, 128, 0)};
    for (size_t p = 0; p < ChannelColors.size(); ++p) {
        EXPECT_EQ(ChannelColors[p], channels[p]) << p;
    }
}

} // namespace
