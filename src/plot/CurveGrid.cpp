/*
 * Builds the frequency and unit-circle tables once, on first use of Instance, and maps frequencies
 * to grid positions after clamping them to 1 Hz .. 48 kHz.
 */
#include "plot/CurveGrid.h"

#include <cmath>
#include <numbers>

CurveGrid::CurveGrid() {
    const double span = std::log10(kNyquist);
    for (int i = 0; i < kPoints; ++i) {
        // i = 0 gives 1 Hz; i = 4095 stays one step below 48 kHz.
        const double f = std::pow(10.0, span * i / kPoints);
        const double w = std::numbers::pi * f / kNyquist;
        m_freq[i] = f;
        m_cos1[i] = std::cos(w);
        m_sin1[i] = std::sin(w);
        m_cos2[i] = std::cos(2.0 * w);
        m_sin2[i] = std::sin(2.0 * w);
    }
}

const CurveGrid& CurveGrid::Instance() {
    static const CurveGrid grid;
    return grid;
}

double CurveGrid::DisplayFreq(double hz) {
    if (std::isnan(hz) || hz <= 0.0) {
        return 1.0;
    }
    if (hz > kNyquist) {
        return kNyquist;
    }
    return hz;
}

double CurveGrid::PointOf(double hz) {
    return kPoints * std::log10(DisplayFreq(hz)) / std::log10(kNyquist);
}
