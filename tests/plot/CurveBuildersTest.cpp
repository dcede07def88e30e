/*
 * Checks that the curve builders fill the plot's sections and report markers, parameters and
 * curves to a recording panel. Each test draws through the shared Plot wired to a fresh
 * RecordingPanel, then reads the sections back. In these tests section 31 holds the high-pass, 32
 * the low-pass and 33 the channel total, while equaliser bands use sections from 0 upward.
 * Responses are compared against closed forms, fixed readings at grid points and the calls the
 * panel recorded, including which calls must not happen.
 */
#include "plot/CurveBuilders.h"

#include "GridFrequency.h"
#include "RecordingPanel.h"
#include "model/ValueCodes.h"
#include "plot/FilterTables.h"
#include "plot/Plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace {

// By the marker rule checked below, x = 4096 · log10(f) / log10(48000), point 2625 is where 1000
// Hz falls, since 4096 · 3 / 4.681 ≈ 2625.
constexpr int kCornerPoint = 2625;

// The corner on a grid point, where the digital response equals the analogue one at w = 1.
const double kCorner = GridFreq(kCornerPoint);

bool AllZero(const PlotSection::Response& r) {
    return std::all_of(r.begin(), r.end(), [](double v) { return v == 0.0; });
}

// A fixture where each test gets a fresh panel and a plot that reports to it, so recorded calls
// never carry over between tests.
class Builders : public testing::Test {
protected:
    RecordingPanel panel;
    Plot plot{&panel};
};

struct Design {
    int slope;
    char family; // 'W' Butterworth, 'L' Bessel, 'K' Linkwitz-Riley
    int order;
};

// Slope codes 1 to 20 in selector order. Order climbs by one for every two codes of Butterworth
// and Bessel, and every fifth code is the Linkwitz-Riley of the even order.
constexpr Design kDesigns[] = {{1, 'W', 1},  {2, 'L', 1},  {3, 'W', 2},  {4, 'L', 2},  {5, 'K', 2},
                               {6, 'W', 3},  {7, 'L', 3},  {8, 'W', 4},  {9, 'L', 4},  {10, 'K', 4},
                               {11, 'W', 5}, {12, 'L', 5}, {13, 'W', 6}, {14, 'L', 6}, {15, 'K', 6},
                               {16, 'W', 7}, {17, 'L', 7}, {18, 'W', 8}, {19, 'L', 8}, {20, 'K', 8}};

TEST_F(Builders, CrossoverDesignsReadTheirLevelAtTheCorner) {
    for (const Design& d : kDesigns) {
        for (bool highPass : {true, false}) {
            DrawCrossoverCurve(plot, highPass, d.slope, kCorner, Plot::kHighPassSection);
            // The high-pass lands in section 31 and the low-pass in 32, whatever section constant
            // is passed.
            const double v = plot.Section(highPass ? 31 : 32).response()[kCornerPoint];
            switch (d.family) {
            case 'W':
                EXPECT_NEAR(v, -3.01, 0.005) << "slope " << d.slope << " high " << highPass;
                break;
            // Bessel designs only come near -3 dB at the corner, so their tolerance is ten times
            // looser.
            case 'L':
                EXPECT_NEAR(v, -3.0, 0.05) << "slope " << d.slope << " high " << highPass;
                break;
            default:
                // Linkwitz-Riley is two Butterworth halves of -3.01 dB each, hence -6.02.
                EXPECT_NEAR(v, -6.02, 0.005) << "slope " << d.slope << " high " << highPass;
                break;
            }
        }
    }
}

// Butterworth: |H|^2 = 1 / (1 + w^2n) for the low-pass and 1 / (1 + w^-2n) for the high-pass at the
// pre-warped frequency w; a Linkwitz-Riley design is two Butterworth designs of half the order.
TEST_F(Builders, ButterworthAndLinkwitzRileyMatchTheirClosedForm) {
    const double f0 = 1000.0;
    for (const Design& d : kDesigns) {
        if (d.family == 'L') {
            continue;
        }
        // An order-8 Linkwitz-Riley is tested as two copies of an order-4 Butterworth, which
        // doubles the dB loss.
        const int n = d.family == 'W' ? d.order : d.order / 2;
        const double copies = d.family == 'W' ? 1.0 : 2.0;
        for (bool highPass : {true, false}) {
            DrawCrossoverCurve(plot, highPass, d.slope, f0, Plot::kHighPassSection);
            const PlotSection::Response& r = plot.Section(highPass ? 31 : 32).response();
            for (int i = 0; i < 4096; i += 7) {
                // The tangent ratio is the bilinear-transform pre-warp at a 96 kHz rate. Only
                // every seventh point is checked.
                const double w = std::tan(std::numbers::pi * GridFreq(i) / 96000.0) /
                                 std::tan(std::numbers::pi * f0 / 96000.0);
                const double x = std::pow(highPass ? 1.0 / w : w, 2.0 * n);
                const double expected = -10.0 * copies * std::log10(1.0 + x);
                ASSERT_NEAR(r[i], expected, 0.01)
                    << "slope " << d.slope << " high " << highPass << " at " << i;
            }
        }
    }
}

TEST_F(Builders, LowPassReadingsADecadeAboveTheCorner) {
    // Point 3500 sits a decade above the 1 kHz point on the same grid. Each Linkwitz-Riley reads
    // the same as the Butterworth of equal order, since both fall by 20·n dB per decade far above
    // the corner.
    const struct {
        int slope;
        double db;
    } cases[] = {{1, -20.4},  {3, -40.6}, {4, -36.5},   {8, -81.3},
                 {10, -81.3}, {9, -66.9}, {18, -162.5}, {20, -162.5}};
    for (const auto& c : cases) {
        DrawCrossoverCurve(plot, false, c.slope, 1000.0, Plot::kHighPassSection);
        EXPECT_NEAR(plot.Section(32).response()[3500], c.db, 0.05) << c.slope;
    }
}

TEST_F(Builders, BypassAndFirstOrderCodes) {
    // A steep filter is drawn first, so code 0 must clear a non-flat response and not just leave a
    // fresh section alone.
    DrawCrossoverCurve(plot, false, 18, 1000.0, Plot::kHighPassSection);
    DrawCrossoverCurve(plot, false, 0, 1000.0, Plot::kHighPassSection);
    EXPECT_TRUE(AllZero(plot.Section(32).response()));
    EXPECT_EQ(plot.Section(32).GetType(), SectionFlat);
    EXPECT_EQ(plot.Section(32).GetFreq(), 1000.0);

    // A first-order Bessel equals the first-order Butterworth, so codes 1 and 2 give identical
    // responses.
    DrawCrossoverCurve(plot, true, 1, 1000.0, Plot::kHighPassSection);
    const PlotSection::Response butterworth = plot.Section(31).response();
    DrawCrossoverCurve(plot, true, 2, 1000.0, Plot::kHighPassSection);
    EXPECT_EQ(plot.Section(31).response(), butterworth);
}

// A slope code that no selector offers (from a damaged image or file) builds the bypass.
TEST_F(Builders, SlopeCodeAboveTheTableIsBypass) {
    for (int slope : {21, 99, 255, -3}) {
        DrawCrossoverCurve(plot, true, 18, 500.0, Plot::kHighPassSection);
        // Clearing after the real filter leaves only what the bad code records: one flat
        // parameter, while the marker keeps the high-pass style.
        panel.Clear();
        DrawCrossoverCurve(plot, true, slope, 500.0, Plot::kHighPassSection);
        EXPECT_TRUE(AllZero(plot.Section(31).response())) << slope;
        ASSERT_EQ(panel.blockParameters.size(), 1u);
        EXPECT_EQ(panel.blockParameters[0].type, SectionFlat);
        EXPECT_EQ(panel.blocks[0].style, BlockHighPass);
    }
}

TEST_F(Builders, OneSideNeverChangesTheOther) {
    // A plot with no panel draws the same low-pass alone, giving the reference response with no
    // high-pass section ever touched.
    Plot alone(nullptr);
    DrawCrossoverCurve(alone, false, 10, 2000.0, Plot::kHighPassSection);

    DrawCrossoverCurve(plot, true, 18, 100.0, Plot::kHighPassSection);
    const PlotSection::Response highPass = plot.Section(31).response();
    DrawCrossoverCurve(plot, false, 10, 2000.0, Plot::kHighPassSection);
    EXPECT_EQ(plot.Section(32).response(), alone.Section(32).response());
    EXPECT_EQ(plot.Section(31).response(), highPass);
}

TEST_F(Builders, CrossoverMarkersAndTotalSettings) {
    DrawCrossoverCurve(plot, true, 9, 250.0, Plot::kHighPassSection);    // "BL -24"
    DrawCrossoverCurve(plot, false, 15, 4000.0, Plot::kHighPassSection); // "LK -36"
    ASSERT_EQ(panel.blocks.size(), 2u);
    const RecordingPanel::Block& hp = panel.blocks[0];
    EXPECT_EQ(hp.index, 31);
    EXPECT_EQ(hp.style, BlockHighPass);
    EXPECT_EQ(hp.colour, colors::clAqua);
    EXPECT_EQ(hp.y, 0.0);
    EXPECT_DOUBLE_EQ(hp.x, 4096 * std::log10(250.0) / std::log10(48000.0));
    const RecordingPanel::Block& lp = panel.blocks[1];
    EXPECT_EQ(lp.index, 32);
    EXPECT_EQ(lp.style, BlockLowPass);
    EXPECT_EQ(lp.colour, colors::clLime);

    const RecordingPanel::BlockParameter& hpp = panel.blockParameters[0];
    EXPECT_EQ(hpp.freq, 250.0);
    EXPECT_EQ(hpp.gain, 0.0);
    // The expected values follow the builder's choices for the Bessel order-4 design, slope 9. Its
    // block reports a Q of 0.05 and the high-pass prototype type, and its coefficients come from
    // the last section of the design.
    EXPECT_EQ(hpp.q, 0.05);
    EXPECT_EQ(hpp.type, SectionProtoHighPassG);
    EXPECT_EQ(plot.Section(31).c0(), 0.7743f); // the last real section of the design
    EXPECT_EQ(plot.Section(31).c1(), 0.389f);
    EXPECT_EQ(panel.blockParameters[1].type, SectionProtoLowPass2);
    EXPECT_EQ(plot.Section(32).c0(), 1.0f);
    // Drawing a crossover must not trigger an FFT redraw.
    EXPECT_EQ(panel.calls.end(), std::find(panel.calls.begin(), panel.calls.end(), "FFTDraw"));
}

// In phase mode the crossover sums its sections' phases unwrapped; the channel total brings the sum
// back onto the axis.
TEST_F(Builders, PhaseOfADeepCrossoverAndItsTotal) {
    plot.SetPhaseMode(true);
    CrossoverFilters filters;
    // Code 170 is 1 kHz.
    filters.lpFreq = 170;
    filters.lpSlope = 18; // "BW -48": four sections, down to -720 degrees
    DrawLowPassCurve(plot, 2, filters);
    const PlotSection::Response& lp = plot.Section(32).response();
    EXPECT_LT(*std::min_element(lp.begin(), lp.end()), -60.0);
    const PlotSection::Response& total = plot.Section(33).response();
    for (int i = 0; i < 4096; ++i) {
        ASSERT_GE(total[i], -18.0) << i;
        ASSERT_LE(total[i], 18.0) << i;
        // In phase mode a full turn is 36 plot units. The total must stay within ±18 and differ
        // from the unwrapped low-pass by whole turns only.
        const double turns = (lp[i] - total[i]) / 36.0;
        ASSERT_NEAR(turns, std::round(turns), 1e-9) << i;
    }
}

TEST_F(Builders, HighAndLowPassFromTheirCodes) {
    CrossoverFilters filters;
    filters.hpFreq = 100;
    filters.hpSlope = 3;
    filters.lpFreq = 250;
    filters.lpSlope = 10;
    DrawHighPassCurve(plot, 4, filters);
    DrawLowPassCurve(plot, 4, filters);
    // The stored frequency equals the code's Hz value narrowed to float, so the exact comparison
    // needs the same cast.
    EXPECT_EQ(plot.Section(31).GetFreq(), static_cast<double>(static_cast<float>(FreqCodeToHz(100))));
    EXPECT_EQ(plot.Section(32).GetFreq(), static_cast<double>(static_cast<float>(FreqCodeToHz(250))));
    ASSERT_EQ(panel.curves.size(), 2u);
    EXPECT_EQ(panel.curves[1].id, 33);
    // The second draw reports the total curve as id 33, coloured by the channel index passed in.
    EXPECT_EQ(panel.curves[1].colour, ChannelColors[4]);
    for (int i = 0; i < 4096; i += 97) {
        // Section 33 is the sum of both sides in dB.
        EXPECT_DOUBLE_EQ(plot.Section(33).response()[i],
                         plot.Section(31).response()[i] + plot.Section(32).response()[i]);
    }
    // Unlike the graphic equaliser, crossover drawing never asks for a curve-page update.
    EXPECT_EQ(panel.pageUpdates, 0);
}

// A frequency code far outside 0..300 gives an infinite frequency: the filter draws flat and its
// marker stays on the grid.
TEST_F(Builders, CrossoverOfAnInfiniteFrequencyStaysFinite) {
    CrossoverFilters filters;
    filters.lpFreq = 65535;
    filters.lpSlope = 20;
    DrawLowPassCurve(plot, 7, filters);
    EXPECT_TRUE(AllZero(plot.Section(32).response()));
    ASSERT_EQ(panel.blocks.size(), 1u);
    EXPECT_TRUE(std::isfinite(panel.blocks[0].x));
    EXPECT_TRUE(std::isfinite(panel.blockParameters[0].freq));
}

// Code 120 is 0 dB, so every band starts flat.
std::array<uint16_t, kGeqBands> FlatGeq() {
    std::array<uint16_t, kGeqBands> codes{};
    codes.fill(120);
    return codes;
}

TEST_F(Builders, GraphicEqualiserAtZeroIsFlat) {
    const auto codes = FlatGeq();
    DrawGeqCurve(plot, 10, codes);
    EXPECT_TRUE(AllZero(plot.Section(33).response()));
    for (int i = 0; i < kGeqBands; ++i) {
        EXPECT_EQ(plot.Section(i).GetType(), SectionPeak);
        EXPECT_EQ(plot.Section(i).GetFreq(), GeqBandFrequencies[i]);
        EXPECT_EQ(plot.Section(i).GetQ(), GeqBandQ);
    }
    ASSERT_EQ(panel.curves.size(), 1u);
    EXPECT_EQ(panel.curves[0].colour, ChannelColors[10]);
    EXPECT_EQ(panel.calls.back(), "UpdateCurvePage");
    // Exactly one page update, and it is the last recorded call.
    EXPECT_EQ(panel.pageUpdates, 1);
}

TEST_F(Builders, GraphicEqualiserBandAtFullBoost) {
    auto codes = FlatGeq();
    codes[17] = 240; // 1000 Hz, +12 dB
    DrawGeqCurve(plot, 11, codes);
    const PlotSection::Response& total = plot.Section(33).response();
    // Only band 17 is boosted, so the total peaks exactly at the 1 kHz point, and other bands at 0
    // dB add nothing.
    EXPECT_NEAR(total[2625], 12.0, 0.005);
    EXPECT_EQ(std::max_element(total.begin(), total.end()) - total.begin(), 2625);
    EXPECT_EQ(panel.curves[0].colour, ChannelColors[11]);
}

TEST_F(Builders, ParametricBandsOfAnOutputAndAnInput) {
    std::vector<PeqBand> bands(9);
    for (int r = 0; r < 9; ++r) {
        // Field order is gain code, frequency code, Q index, type. Gain code 120 + 10r gives r dB,
        // so row r also uses type r.
        bands[r] = {static_cast<uint16_t>(120 + 10 * r), static_cast<uint16_t>(60 + 20 * r), 35,
                    static_cast<uint8_t>(r)};
    }
    DrawPeqCurve(plot, 5, bands, 0);
    ASSERT_EQ(panel.blocks.size(), 9u);
    for (int r = 0; r < 9; ++r) {
        const PlotSection& s = plot.Section(r);
        EXPECT_EQ(s.GetType(), PeqTypeToSectionType[r]) << r;
        EXPECT_EQ(s.GetFreq(), FreqCodeToHz(60 + 20 * r));
        EXPECT_DOUBLE_EQ(s.GetGain(), r * 1.0);
        EXPECT_EQ(s.GetQ(), static_cast<double>(QFactorTable[35]));
        EXPECT_EQ(panel.blocks[r].index, r);
        EXPECT_EQ(panel.blocks[r].style, BlockCircle);
        // Each band's circular marker sits at its gain in dB.
        EXPECT_FLOAT_EQ(static_cast<float>(panel.blocks[r].y), static_cast<float>(r));
    }
    EXPECT_EQ(panel.curves.back().id, 33);
    EXPECT_EQ(panel.curves.back().colour, ChannelColors[5]);

    Plot input(&panel);
    panel.Clear();
    // Section 8 is preset to 5 dB so the check can tell that an eight-band draw leaves it
    // untouched.
    input.Section(8).SetSectionParameter(5.0, 300.0, 1.0, SectionPeak);
    DrawPeqCurve(input, 1, std::span<const PeqBand>(bands).first(8), 0);
    EXPECT_EQ(panel.blocks.size(), 8u);
    EXPECT_EQ(input.Section(8).GetGain(), 5.0); // no ninth row on an input
}

TEST_F(Builders, BypassedBandIsFlatButKeepsItsMarkerHeight) {
    std::vector<PeqBand> bands(8);
    bands[3] = {180, 170, 35, 0}; // +6 dB peak at 1 kHz
    // Bit 3 of the mask bypasses band 3. With it bypassed the total is flat, so the other default
    // bands add nothing here.
    DrawPeqCurve(plot, 0, bands, 1u << 3);
    EXPECT_EQ(plot.Section(3).GetType(), SectionFlat);
    EXPECT_TRUE(AllZero(plot.Section(3).response()));
    EXPECT_NEAR(panel.blocks[3].y, 6.0, 1e-6);
    EXPECT_TRUE(AllZero(plot.Section(33).response()));

    DrawPeqCurve(plot, 0, bands, 0);
    // With the mask cleared the same band restores +6 dB at the 1 kHz point.
    EXPECT_NEAR(plot.Section(33).response()[2625], 6.0, 5e-4);
}

// Codes that only a damaged image or file can hold.
TEST_F(Builders, ParametricCodesOutsideTheirTables) {
    std::vector<PeqBand> bands(9);
    bands[0] = {180, 170, 35, 9};   // unknown type: flat
    bands[1] = {180, 170, 35, 200}; // unknown type: flat
    bands[2] = {180, 170, 200, 0};  // Q index above 100: the largest Q
    bands[3] = {180, 65535, 35, 0}; // frequency beyond any number
    bands[4] = {65535, 170, 35, 2}; // gain beyond any filter
    DrawPeqCurve(plot, 2, bands, 0);
    EXPECT_EQ(plot.Section(0).GetType(), SectionFlat);
    EXPECT_TRUE(AllZero(plot.Section(0).response()));
    EXPECT_EQ(plot.Section(1).GetType(), SectionFlat);
    EXPECT_EQ(plot.Section(2).GetQ(), static_cast<double>(QFactorTable[100]));
    // Clamped to the largest Q, the peak still reaches its +6 dB at 1 kHz.
    EXPECT_NEAR(plot.Section(2).response()[2625], 6.0, 0.01);
    // For the runaway frequency and gain codes only finiteness of the markers and of the total
    // curve is required.
    for (const RecordingPanel::Block& b : panel.blocks) {
        EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y)) << b.index;
    }
    for (double v : panel.curves.back().y) {
        ASSERT_TRUE(std::isfinite(v));
    }
}

} // namespace
