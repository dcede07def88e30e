/*
 * Checks the shared curve grid: 4096 points spaced evenly in log frequency from 1 Hz to just under
 * 48 kHz, the cosines and sines of each point's angle at a 96 kHz sample rate, and the map from a
 * frequency back to a fractional point. It also checks how that map handles inputs that are not
 * finite or not positive.
 */
#include "plot/CurveGrid.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(CurveGrid, PointsAndFrequencies) {
    const CurveGrid& grid = CurveGrid::Instance();
    EXPECT_EQ(grid.Freq(0), 1.0);
    EXPECT_LT(grid.Freq(4095), 47900.0);
    EXPECT_GT(grid.Freq(4095), 47800.0);
    // Point i lies at 48000^(i/4096) Hz. Point 2625 gives about 1000.15 Hz, just above 1 kHz,
    // whose exact point is 2624.94.
    EXPECT_NEAR(grid.Freq(2625), 1000.15, 0.005);
    EXPECT_NEAR(grid.Freq(966), 12.71, 0.005);
    EXPECT_NEAR(grid.Freq(3840), 24470.0, 5.0);
    for (int i = 1; i < CurveGrid::kPoints; ++i) {
        ASSERT_GT(grid.Freq(i), grid.Freq(i - 1));
    }
}

TEST(CurveGrid, UnitCirclePointsMatchTheFrequencies) {
    const CurveGrid& grid = CurveGrid::Instance();
    for (int i : {0, 1000, 2625, 4095}) {
        // The angle of a grid frequency at 96 kHz is w = 2 pi f / 96000 radians; the second pair
        // of arrays holds that angle doubled.
        const double w = 2.0 * M_PI * grid.Freq(i) / 96000.0;
        EXPECT_NEAR(grid.Cos1()[i], std::cos(w), 1e-15);
        EXPECT_NEAR(grid.Sin1()[i], std::sin(w), 1e-15);
        EXPECT_NEAR(grid.Cos2()[i], std::cos(2 * w), 1e-15);
        EXPECT_NEAR(grid.Sin2()[i], std::sin(2 * w), 1e-15);
    }
}

TEST(CurveGrid, PointOfAFrequency) {
    EXPECT_NEAR(CurveGrid::PointOf(1000.0), 2624.94, 0.005);
    EXPECT_EQ(CurveGrid::PointOf(1.0), 0.0);
    EXPECT_DOUBLE_EQ(CurveGrid::PointOf(48000.0), 4096.0);
    EXPECT_NEAR(CurveGrid::PointOf(CurveGrid::Instance().Freq(3000)), 3000.0, 1e-9);
}

// A frequency from a damaged code must not carry NaN or infinity into the screen mapping.
TEST(CurveGrid, PointOfABadFrequencyIsFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double hz;
        double point;
        double shown;
    } cases[] = {{nan, 0.0, 1.0},  {0.0, 0.0, 1.0},        {-20.0, 0.0, 1.0},
                 {-inf, 0.0, 1.0}, {inf, 4096.0, 48000.0}, {1e300, 4096.0, 48000.0}};
    // Non-finite, zero and negative frequencies fall to point 0 and show as 1 Hz. Infinity and
    // huge values clamp to point 4096 and show as 48 kHz.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CurveGrid::PointOf(c.hz), c.point) << c.hz;
        EXPECT_EQ(CurveGrid::DisplayFreq(c.hz), c.shown) << c.hz;
    }
}

} // namespace
