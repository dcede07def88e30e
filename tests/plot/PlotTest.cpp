/*
 * Checks the plot calculator by letting it draw into a RecordingPanel and reading back both the
 * panel calls and the section responses. The tests cover the starting sections, how sections 0 to
 * 32 sum into the total kept in section 33, and how phase mode wraps that total. They also cover
 * the block, curve and parameter calls each drawing method sends. Each PlotFixture test gets a
 * fresh panel and plot, so the recorded calls start empty. The last test passes no panel and
 * checks that the sums are still computed.
 */
#include "plot/Plot.h"

#include "RecordingPanel.h"
#include "plot/FilterTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Compares exactly rather than within a tolerance, because the responses checked here are sums of
// zeros or values filled in directly.
bool AllEqual(const PlotSection::Response& r, double v) {
    return std::all_of(r.begin(), r.end(), [v](double x) { return x == v; });
}

// The plot is built after the panel because members are constructed in declaration order, so the
// panel exists before the plot takes its address.
class PlotFixture : public testing::Test {
protected:
    RecordingPanel panel;
    Plot plot{&panel};
};

// The total is drawn with channel 3, so the recorded curve must carry ChannelColors[3] and the
// total's id of 33.
TEST_F(PlotFixture, StartsWithFlatHighShelvesAndAZeroTotal) {
    EXPECT_EQ(plot.GetCount(), 48);
    EXPECT_FALSE(plot.GetPhaseMode());
    for (int i = 0; i < Plot::kSectionCount; ++i) {
        const PlotSection& s = plot.Section(i);
        EXPECT_EQ(s.GetType(), SectionHighShelf);
        EXPECT_EQ(s.GetGain(), 0.0);
        EXPECT_EQ(s.GetFreq(), 1000.0);
        EXPECT_EQ(s.GetQ(), 0.4);
        EXPECT_FALSE(s.GetPhase());
        EXPECT_TRUE(AllEqual(s.response(), 0.0)) << i;
    }
    plot.DrawTotalCurve(3);
    EXPECT_TRUE(AllEqual(plot.Section(Plot::kTotalSection).response(), 0.0));
    ASSERT_EQ(panel.curves.size(), 1u);
    const RecordingPanel::Curve& curve = panel.curves[0];
    EXPECT_EQ(curve.id, 33);
    EXPECT_EQ(curve.colour, ChannelColors[3]);
    EXPECT_EQ(curve.style, PlotStyleLine);
    // Each response is 4096 points long, and the whole curve is handed to the panel.
    EXPECT_EQ(curve.y.size(), 4096u);
}

// Flat sections hold no curve until one is needed; the sums treat them as the zeros they are.
TEST_F(PlotFixture, FlatSectionsHoldNoCurveUntilUsed) {
    for (int i = 0; i < Plot::kSectionCount; ++i) {
        EXPECT_TRUE(plot.Section(i).IsUntouched()) << i;
    }
    // Setting a section to a gain and then back to 0 dB marks it as touched, yet its response is
    // all zeros again.
    plot.Section(3).SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
    plot.Section(3).SetSectionParameter(0.0, 1000.0, 1.0, SectionPeak);
    EXPECT_FALSE(plot.Section(3).IsUntouched());
    EXPECT_TRUE(AllEqual(plot.Section(3).response(), 0.0));
    plot.Section(4).response()[10] = 2.5; // written from outside
    // Section 4 was never set through parameters, yet its written value still reaches the total,
    // while the untouched section 5 stays untouched after the sum.
    plot.DrawTotalCurve(0);
    EXPECT_EQ(plot.Section(33).response()[10], 2.5);
    EXPECT_EQ(plot.Section(33).response()[11], 0.0);
    EXPECT_TRUE(plot.Section(5).IsUntouched());
}

// Section 33 is the only destination of the sum, and sections beyond 33 are excluded from it. The
// loop samples four points across the 4096-point grid.
TEST_F(PlotFixture, TotalAddsSectionsZeroToThirtyTwo) {
    plot.Section(0).SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
    plot.Section(32).SetSectionParameter(-3.0, 100.0, 0.7, SectionLowShelf);
    plot.Section(33).response().fill(50.0); // overwritten, not added
    plot.Section(34).response().fill(7.0);  // scratch: not part of the total
    plot.Section(40).response().fill(7.0);  // overlay copy: not part of the total
    plot.DrawTotalCurve(0);
    const PlotSection::Response& total = plot.Section(33).response();
    for (int i : {0, 1500, 2625, 4095}) {
        EXPECT_DOUBLE_EQ(total[i], plot.Section(0).response()[i] + plot.Section(32).response()[i]);
    }
}

// Changing the phase mode only sets a flag on every section; the stored responses keep their
// magnitude values until they are computed again.
TEST_F(PlotFixture, PhaseModeSwitchesEverySectionAndRecomputesNothing) {
    plot.Section(5).SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
    const PlotSection::Response magnitude = plot.Section(5).response();
    plot.SetPhaseMode(true);
    EXPECT_TRUE(plot.GetPhaseMode());
    for (int i = 0; i < Plot::kSectionCount; ++i) {
        EXPECT_TRUE(plot.Section(i).GetPhase());
    }
    EXPECT_EQ(plot.Section(5).response(), magnitude);
    plot.SetPhaseMode(false);
    EXPECT_FALSE(plot.Section(47).GetPhase());
}

// The phase total lies on the phase axis however far the sum went: repeated whole turns, not just
// two (100 used to stay at 28, drawn off the axis).
TEST_F(PlotFixture, PhaseTotalIsWrappedOntoTheAxis) {
    // Wrapping folds the sum into [-18, 18] by whole periods of 36. For example, 25 − 36 = −11,
    // 100 − 3·36 = −8, 1000 − 28·36 = −8 and −35.3 + 36 = 0.7. Both ends of the range, +18 and
    // −18, stay as they are.
    const struct {
        double sum;
        double shown;
    } cases[] = {{25, -11}, {60, -12},  {90, 18},   {100, -8},  {-25, 11}, {18, 18},     {-18, -18},
                 {54, 18},  {-54, -18}, {1000, -8}, {-1000, 8}, {0, 0},    {17.5, 17.5}, {-35.3, 0.7}};
    plot.SetPhaseMode(true);
    for (const auto& c : cases) {
        // The sum is split over sections 0 and 31 so that the wrap applies to the total rather
        // than to a single section.
        plot.Section(0).response().fill(c.sum / 2);
        plot.Section(31).response().fill(c.sum / 2);
        plot.DrawTotalCurve(1);
        EXPECT_NEAR(plot.Section(33).response()[100], c.shown, 1e-9) << c.sum;
        // The static WrapPhase must give the same result as the drawn total, so the two stay in
        // step.
        EXPECT_NEAR(Plot::WrapPhase(c.sum), c.shown, 1e-9) << c.sum;
    }
    // A value that is not finite gives no position on the axis, so it maps to 0.
    EXPECT_EQ(Plot::WrapPhase(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(Plot::WrapPhase(std::numeric_limits<double>::infinity()), 0.0);
}

// Outside phase mode a total of 100 is kept as it is rather than folded.
TEST_F(PlotFixture, MagnitudeTotalIsNotWrapped) {
    plot.Section(0).response().fill(100.0);
    plot.DrawTotalCurve(1);
    EXPECT_TRUE(AllEqual(plot.Section(33).response(), 100.0));
}

// NaN in a response sums to 0 and minus infinity to −kResponseLimit, so the total handed to the
// panel is always finite.
TEST_F(PlotFixture, TotalOfAnOverwrittenBadResponseStaysFinite) {
    plot.Section(0).response()[7] = std::numeric_limits<double>::quiet_NaN();
    plot.Section(0).response()[8] = -std::numeric_limits<double>::infinity();
    plot.DrawTotalCurve(1);
    EXPECT_EQ(plot.Section(33).response()[7], 0.0);
    EXPECT_EQ(plot.Section(33).response()[8], -PlotSection::kResponseLimit);
}

// The curve is drawn under the section's own index with the colour passed in, and its points are
// the section's response. Removal is passed on by the same id.
TEST_F(PlotFixture, SectionCurveAndRemoval) {
    plot.Section(4).SetSectionParameter(6.0, 250.0, 2.0, SectionPeak);
    plot.DrawSectionCurve(4, colors::clNavy);
    plot.RemoveCurve(4);
    ASSERT_EQ(panel.curves.size(), 1u);
    EXPECT_EQ(panel.curves[0].id, 4);
    EXPECT_EQ(panel.curves[0].colour, colors::clNavy);
    EXPECT_TRUE(
        std::equal(panel.curves[0].y.begin(), panel.curves[0].y.end(), plot.Section(4).response().begin()));
    EXPECT_EQ(panel.removed, std::vector<int>{4});
}

TEST_F(PlotFixture, MarkerSitsAtTheSectionFrequencyWithItsSettings) {
    plot.Section(2).SetSectionParameter(4.5, 1000.0, 2.5, SectionLowShelf);
    // The y of the marker comes from the float gain passed here, not from the section's stored
    // gain.
    plot.DrawSectionBlock(2, 4.5f, BlockCircle);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"DrawBlock", "SetBlockParameter"}));
    const RecordingPanel::Block& b = panel.blocks.at(0);
    EXPECT_EQ(b.y, 4.5);
    // For a section at 1000 Hz, the marker and the parameter display both sit near grid position
    // 2624.94.
    EXPECT_NEAR(b.x, 2624.94, 0.005);
    EXPECT_EQ(b.colour, BandColors[2]);
    EXPECT_EQ(b.index, 2);
    EXPECT_FALSE(b.hidden);
    EXPECT_EQ(b.style, BlockCircle);
    const RecordingPanel::BlockParameter& p = panel.blockParameters.at(0);
    EXPECT_EQ(p.index, 2);
    EXPECT_EQ(p.freq, 1000.0);
    EXPECT_EQ(p.gain, 4.5);
    EXPECT_EQ(p.q, 2.5);
    EXPECT_EQ(p.type, SectionLowShelf);
}

// Each bad frequency, and a NaN marker height, must still give finite positions and a fill of
// zeros. Clearing the panel each round keeps exactly one record per case.
TEST_F(PlotFixture, MarkerOfABadFrequencyStaysOnTheGrid) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double f : {nan, inf, -inf, 0.0, -1.0}) {
        panel.Clear();
        plot.Section(3).SetSectionParameter(6.0, f, 1.0, SectionPeak);
        plot.DrawSectionBlock(3, std::numeric_limits<float>::quiet_NaN(), BlockCircle);
        plot.ShowSectionParameter(0, 3, 6.0f, 1.0f, true);
        ASSERT_EQ(panel.blocks.size(), 1u);
        EXPECT_TRUE(std::isfinite(panel.blocks[0].x)) << f;
        EXPECT_TRUE(std::isfinite(panel.blocks[0].y)) << f;
        EXPECT_TRUE(std::isfinite(panel.blockParameters[0].freq)) << f;
        ASSERT_EQ(panel.params.size(), 1u);
        EXPECT_TRUE(std::isfinite(panel.params[0].x)) << f;
        EXPECT_TRUE(std::isfinite(panel.params[0].freq)) << f;
        EXPECT_TRUE(
            std::all_of(panel.fills[0].y.begin(), panel.fills[0].y.end(), [](double v) { return v == 0.0; }));
    }
}

// Showing the display sends the parameter text, then the section's response as the fill, then
// switches the display on. Hiding it sends only the switch.
TEST_F(PlotFixture, ParameterDisplayOnAndOff) {
    plot.Section(6).SetSectionParameter(-3.0, 1000.0, 1.2, SectionPeak);
    plot.ShowSectionParameter(0, 6, -3.0f, 1.2f, true);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"DrawParam", "DrawCurveFill", "SetCurveDisplay"}));
    const RecordingPanel::Param& p = panel.params.at(0);
    EXPECT_EQ(p.layout, 0);
    EXPECT_EQ(p.gain, -3.0);
    EXPECT_NEAR(p.x, 2624.94, 0.005);
    EXPECT_EQ(p.freq, 1000.0f);
    EXPECT_DOUBLE_EQ(p.q, 1.2f);
    EXPECT_EQ(p.colour, colors::clYellow);
    EXPECT_TRUE(
        std::equal(panel.fills[0].y.begin(), panel.fills[0].y.end(), plot.Section(6).response().begin()));
    EXPECT_EQ(panel.fills[0].y.size(), 4096u);
    EXPECT_EQ(panel.curveDisplay, std::vector<bool>{true});

    panel.Clear();
    plot.ShowSectionParameter(0, 6, -3.0f, 1.2f, false);
    EXPECT_EQ(panel.calls, std::vector<std::string>{"SetCurveDisplay"});
    EXPECT_EQ(panel.curveDisplay, std::vector<bool>{false});
}

// A negative section index is treated as section 0, while the layout number is passed through
// unchanged.
TEST_F(PlotFixture, ParameterDisplayOfANegativeIndexShowsSectionZero) {
    plot.Section(0).SetSectionParameter(2.0, 440.0, 1.0, SectionPeak);
    plot.ShowSectionParameter(1, -4, 2.0f, 1.0f, true);
    ASSERT_EQ(panel.params.size(), 1u);
    EXPECT_FLOAT_EQ(panel.params[0].freq, 440.0f);
    EXPECT_EQ(panel.params[0].layout, 1);
}

// With a null panel every drawing call returns without drawing, but the response sums are still
// computed. A 6 dB peak at 1000 Hz gives close to 6 at grid point 2625 of the total.
TEST(Plot, WithoutAPanelDrawsNothingAndComputesAll) {
    Plot plot(nullptr);
    plot.Section(0).SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
    plot.DrawTotalCurve(0);
    plot.DrawSectionBlock(0, 6.0f, BlockCircle);
    plot.ShowSectionParameter(0, 0, 6.0f, 1.0f, true);
    plot.DrawSectionCurve(0, colors::clRed);
    plot.RemoveCurve(0);
    EXPECT_NEAR(plot.Section(33).response()[2625], 6.0, 5e-4);
}

} // namespace
