/*
 * Holds a panel's axis ranges and maps plot values to pixels, either linearly or by base-10
 * logarithm. Autoscaling runs FindRange, then CompareMaxMin, then CalculateLogMaxMin, in that
 * order. The log fields are valid only after CalculateLogMaxMin or PrepareLogX/PrepareLogY has
 * run.
 */
#include "plot/CurveScale.h"

#include "plot/CurveList.h"

#include <cmath>

double CurveScale::ScreenX(double x) const {
    if (xFormat == TMyAxisFormat::Log) {
        // A value not above 0 has no logarithm, so it is placed one decade below xMin, left of the
        // plot area.
        const double l = x > 0.0 ? std::log10(x) : std::log10(xMin * 0.1);
        return width * (l - logXMin) / (logXMax - logXMin);
    }
    return width * (x - xMin) / (xMax - xMin);
}

double CurveScale::ScreenY(double y) const {
    if (yFormat == TMyAxisFormat::Log) {
        const double l = y > 0.0 ? std::log10(y) : std::log10(yMin * 0.1);
        return height - height * (l - logYMin) / (logYMax - logYMin);
    }
    // Flipped because row 0 is the top. With yMin -18, yMax 18 and height 360, y = 0 maps to 360 -
    // 180 = 180 and y = 18 to 0.
    return height - height * (y - yMin) / (yMax - yMin);
}

void CurveScale::CompareMaxMin() {
    if (yMax == yMin) {
        // For Log with Min 0 this stays empty (0 * 10); the following CalculateLogMaxMin then
        // resets both ends.
        yMax = yFormat == TMyAxisFormat::Log ? yMin * 10.0 : yMax + 1.0;
    }
    if (xMax == xMin) {
        xMax = xFormat == TMyAxisFormat::Log ? xMin * 10.0 : xMax + 1.0;
    }
}

void CurveScale::CalculateLogMaxMin() {
    if (xFormat == TMyAxisFormat::Log) {
        if (xMax <= 0.0) {
            xMax = 10.0;
        }
        if (xMin <= 0.0) {
            xMin = xMax * 0.1;
        }
        logXMax = std::log10(xMax);
        logXMin = std::log10(xMin);
    }
    if (yFormat == TMyAxisFormat::Log) {
        if (yMax <= 0.0) {
            yMax = 10.0;
        }
        if (yMin <= 0.0) {
            // A y range gets two decades below yMax, an x range only one.
            yMin = yMax * 0.01;
        }
        logYMax = std::log10(yMax);
        logYMin = std::log10(yMin);
    }
}

void CurveScale::PrepareLogX() {
    // A range wholly at or below 0 becomes 1..10; one with only Min at or below 0 keeps Max and
    // starts a decade lower.
    if (xMax <= 0.0) {
        xMax = 10.0;
        xMin = 1.0;
    } else if (xMin <= 0.0) {
        xMin = xMax * 0.1;
    }
    logXMin = std::log10(xMin);
    logXMax = std::log10(xMax);
}

void CurveScale::PrepareLogY() {
    if (yMax <= 0.0) {
        yMax = 10.0;
        yMin = 1.0;
    } else if (yMin <= 0.0) {
        yMin = yMax * 0.1;
    }
    logYMin = std::log10(yMin);
    logYMax = std::log10(yMax);
}

namespace {

// The span of one coordinate over every curve. Non-finite values are left out: they would make
// the whole range, and so every pixel of the panel, undefined.
void FindRange(const CurveList& curves, bool ofX, double& max, double& min) {
    bool any = false;
    for (const PlotCurve& curve : curves) {
        for (double v : ofX ? curve.x : curve.y) {
            if (!std::isfinite(v)) {
                continue;
            }
            if (!any) {
                max = min = v;
                any = true;
            } else if (v > max) {
                max = v;
            } else if (v < min) {
                min = v;
            }
        }
    }
    if (!any) {
        max = 1.0;
        min = -1.0;
    }
}

} // namespace

void CurveScale::FindXMaxMin(const CurveList& curves) {
    FindRange(curves, true, xMax, xMin);
    CompareMaxMin();
    CalculateLogMaxMin();
}

void CurveScale::FindYMaxMin(const CurveList& curves) {
    FindRange(curves, false, yMax, yMin);
    CompareMaxMin();
    CalculateLogMaxMin();
}

bool ToPixel(double v, int& pixel) {
    if (!std::isfinite(v)) {
        return false;
    }
    if (v >= kPixelLimit) {
        pixel = kPixelLimit;
    } else if (v <= -kPixelLimit) {
        pixel = -kPixelLimit;
    } else {
        // 2.7 gives 2 and -2.7 gives -2; the clamps above keep the cast within int range.
        pixel = static_cast<int>(v); // cuts toward zero
    }
    return true;
}

int PixelOf(double v) {
    int pixel = 0;
    return ToPixel(v, pixel) ? pixel : 0;
}
