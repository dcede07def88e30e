#pragma once

#include <array>

// The static transfer curves of the dynamics pages, as points (input dB, output dB) in drawing
// order: channel 0 of a chart holds the curve, channel 1 the threshold marker. Points are not
// clamped to the axes (a knee above +20 dB lies beyond the right edge).
struct CurvePoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const CurvePoint&) const = default;
};

struct CompressorCurve {
    std::array<CurvePoint, 4> curve;
    CurvePoint marker;
};
struct GateCurve {
    std::array<CurvePoint, 3> curve;
    CurvePoint marker;
};

// thresholdDb = slider position * 0.5, kneeDb the knee up-down; ratioIndex at ratioMax is "Limit"
// (flat above the knee), any other index divides by RatioTable.
CompressorCurve CompTransferCurve(double thresholdDb, int kneeDb, int ratioIndex, int ratioMax);
CompressorCurve LimitTransferCurve(double thresholdDb, int kneeDb);
GateCurve GateTransferCurve(double thresholdDb);
