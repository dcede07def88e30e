#pragma once

#include <cmath>

// The curve grid's frequency at point i (0 to 4095), written out here rather than taken from the
// code under test.
inline double GridFreq(int i) {
    return std::pow(48000.0, i / 4096.0);
}
