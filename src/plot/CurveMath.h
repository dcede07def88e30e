#pragma once

#include <cmath>

// The arctangent for the phase loop. The library call cannot be vectorised and costs most of a
// phase evaluation; this one is plain arithmetic and selects, so the compiler runs it on two or
// four points at a time (it is inline for that reason). It agrees with the library within a few
// units in the last place.

namespace curve_math {

inline constexpr double kSqrt3 = 1.7320508075688772935;
inline constexpr double kTanPi12 = 0.2679491924311227065; // tan(pi/12) = 2 - sqrt 3
inline constexpr double kPi2 = 1.5707963267948966192;
inline constexpr double kPi6 = 0.5235987755982988731;

// Arctangent of any number, NaN giving NaN.
inline double Atan(double a) {
    const double x = std::fabs(a);
    // atan x = pi/2 - atan(1/x), then atan t = pi/6 + atan((t sqrt3 - 1)/(t + sqrt3)): |t| <= tan(pi/12).
    // Both sides are computed and one is selected: a select vectorises, a branch does not.
    const bool invert = x > 1.0;
    const double reciprocal = 1.0 / x;
    const double t1 = invert ? reciprocal : x;
    const bool shift = t1 > kTanPi12;
    const double shifted = (t1 * kSqrt3 - 1.0) / (t1 + kSqrt3);
    const double t = shift ? shifted : t1;
    const double z = t * t;
    // atan t = t - t^3/3 + t^5/5 - ..., z <= 0.072: fourteen terms reach double precision.
    double p = -1.0 / 27;
    p = p * z + 1.0 / 25;
    p = p * z - 1.0 / 23;
    p = p * z + 1.0 / 21;
    p = p * z - 1.0 / 19;
    p = p * z + 1.0 / 17;
    p = p * z - 1.0 / 15;
    p = p * z + 1.0 / 13;
    p = p * z - 1.0 / 11;
    p = p * z + 1.0 / 9;
    p = p * z - 1.0 / 7;
    p = p * z + 1.0 / 5;
    p = p * z - 1.0 / 3;
    const double r = (shift ? kPi6 : 0.0) + (t + t * z * p);
    const double complement = kPi2 - r;
    return std::copysign(invert ? complement : r, a);
}

} // namespace curve_math
