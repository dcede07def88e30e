#include "support/SimMovingLevels.h"

#include <cmath>
#include <numbers>

namespace {

// Where each channel's value sits in the level reply.
constexpr int kInputIndex[] = {0, 1};
constexpr int kOutputIndex[] = {4, 5, 6, 7, 8, 9};
// The outputs below the input they follow, in dB.
constexpr double kOutputTrim[] = {-2.0, -5.0, -9.0, -1.0, -4.0, -8.0};

float Linear(double dB) {
    return static_cast<float>(std::pow(10.0, dB / 20.0));
}

// A slow swell with a faster beat on it: -34 to +2 dB.
double InputLevel(int input, double seconds) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    const double phase = input == 0 ? 0.0 : 1.7;
    const double beat = input == 0 ? 2.1 : 1.6;                                      // beats per second
    const double swell = std::sin(kTwoPi * seconds / 7.0 + phase);                   // -1..1
    const double pulse = std::fabs(std::sin(kTwoPi * beat * seconds / 2.0 + phase)); // 0..1
    return -22.0 + 12.0 * swell + 12.0 * pulse;
}

} // namespace

SimLevels MovingLevelsAt(double seconds) {
    SimLevels out;
    double input[2] = {};
    for (int i = 0; i < 2; ++i) {
        input[i] = InputLevel(i, seconds);
        out.levels[static_cast<size_t>(kInputIndex[i])] = Linear(input[i]);
    }
    for (int o = 0; o < 6; ++o) {
        const double dB = input[o < 3 ? 0 : 1] + kOutputTrim[o];
        out.levels[static_cast<size_t>(kOutputIndex[o])] = Linear(dB);
        if (dB > -3.0) {
            out.activityMask = static_cast<uint16_t>(out.activityMask | (1U << o));
        }
        if (dB > 0.0) {
            out.activityMask = static_cast<uint16_t>(out.activityMask | (1U << (8 + o)));
        }
    }
    return out;
}
