#include "editors/channel/TransferCurves.h"

#include "model/ValueCodes.h"

#include <cstddef>

namespace {

// Where the marker sits beside the threshold: a little right of it and below the curve.
CurvePoint Marker(double t) {
    return {t + 0.2, t - 0.4};
}

} // namespace

CompressorCurve CompTransferCurve(double thresholdDb, int kneeDb, int ratioIndex, int ratioMax) {
    const double t = thresholdDb;
    const double k = kneeDb;
    double above = 0.0; // output rise from the threshold to an input of +20 dB
    double knee = 0.0;  // output rise from the threshold to the knee's end
    if (ratioIndex != ratioMax && ratioIndex >= 0 && static_cast<size_t>(ratioIndex) < RatioTable.size()) {
        const double r = RatioTable[static_cast<size_t>(ratioIndex)];
        above = (20.0 - t) / r;
        knee = k / r;
    }
    return {{{{20.0, t + above}, {t + k, t + knee}, {t - k, t - k}, {-100.0, -100.0}}}, Marker(t)};
}

CompressorCurve LimitTransferCurve(double thresholdDb, int kneeDb) {
    const double t = thresholdDb;
    const double k = kneeDb;
    return {{{{20.0, t}, {t + k, t}, {t - k, t - k}, {-100.0, -100.0}}}, Marker(t)};
}

GateCurve GateTransferCurve(double thresholdDb) {
    const double t = thresholdDb;
    return {{{{20.0, 20.0}, {t, t}, {t, -100.0}}}, Marker(t)};
}
