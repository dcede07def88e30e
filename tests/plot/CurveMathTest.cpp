#include "plot/CurveMath.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(CurveMath, AtanAgreesWithTheLibrary) {
    double worst = 0;
    double worstAt = 0;
    // Every decade from 1e-300 to 1e300, 2000 points each, both signs; and the range reductions'
    // edges at tan(pi/12) and 1.
    for (double e = -300; e <= 300; e += 0.0005) {
        for (double sign : {1.0, -1.0}) {
            const double x = sign * std::pow(10.0, e);
            const double ref = std::atan(x);
            const double err = std::abs(curve_math::Atan(x) - ref) / std::abs(ref);
            if (err > worst) {
                worst = err;
                worstAt = x;
            }
        }
    }
    for (double x : {curve_math::kTanPi12, std::nextafter(curve_math::kTanPi12, 1.0), 1.0,
                     std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)}) {
        EXPECT_NEAR(curve_math::Atan(x), std::atan(x), 4e-16) << x;
    }
    EXPECT_LE(worst, 6e-16) << "at " << worstAt; // about two units in the last place
}

TEST(CurveMath, AtanAtTheEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(curve_math::Atan(0.0), 0.0);
    EXPECT_DOUBLE_EQ(curve_math::Atan(inf), std::atan(inf));
    EXPECT_DOUBLE_EQ(curve_math::Atan(-inf), -std::atan(inf));
    EXPECT_TRUE(std::isnan(curve_math::Atan(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(curve_math::Atan(1e-310), 1e-310);
}

} // namespace
