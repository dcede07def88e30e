#pragma once

#include "plot/PanelTypes.h"

class CurveList;

// The ranges of a curve panel and its mapping of plot values to pixels of the plot area. x values
// are grid points, y values curve units; row 0 is the top.
struct CurveScale {
    double xMin = 1030.0;
    double xMax = 4130.0;
    double yMin = -18.0;
    double yMax = 18.0;
    TMyAxisFormat xFormat = TMyAxisFormat::Linear;
    TMyAxisFormat yFormat = TMyAxisFormat::Linear;
    // Base-10 logarithms of the ranges, kept for the Log format.
    double logXMin = 0.0;
    double logXMax = 0.0;
    double logYMin = 0.0;
    double logYMax = 0.0;
    // Size of the plot area in pixels.
    int width = 0;
    int height = 0;

    double ScreenX(double x) const;
    double ScreenY(double y) const;

    // An empty range is widened: Max becomes Min * 10 (Log) or Min + 1 (Linear).
    void CompareMaxMin();
    // Makes the ranges of Log axes positive and computes their logarithms.
    void CalculateLogMaxMin();
    // What switching an axis to Log does to its range before the logarithms are taken.
    void PrepareLogX();
    void PrepareLogY();
    // Autoscale: the range spans every finite value of every curve ([-1, 1] with no curve), then
    // CompareMaxMin and CalculateLogMaxMin.
    void FindXMaxMin(const CurveList& curves);
    void FindYMaxMin(const CurveList& curves);

    bool operator==(const CurveScale&) const = default;
};

// Pixels are ints; a mapped value can be anything. Anything beyond this many pixels lies far off
// every page and is held there, so that the conversion never overflows and the painter's fixed
// point arithmetic stays in range.
inline constexpr int kPixelLimit = 1 << 20;

// A mapped coordinate cut toward zero to a pixel and held within +-kPixelLimit. Returns false for
// NaN or infinity, which have no pixel: the caller skips that point.
bool ToPixel(double v, int& pixel);
// The same for places that need a pixel in any case: NaN counts as 0.
int PixelOf(double v);
