#pragma once

#include "plot/CurveScale.h"
#include "plot/PanelTypes.h"

#include <functional>
#include <string>
#include <vector>

// Where a panel's grid lines, ticks, axis lines and axis labels go: plain geometry from the scale
// and the panel's settings; the widget only draws it.

struct AxisSettings {
    TMyAxisStyle axisStyle = TMyAxisStyle::CenteredBox;
    bool showHorzGrid = true;
    bool showVertGrid = true;
    bool showHorzTicks = true;
    bool showVertTicks = true;
    int horzTickLength = 0;
    int vertTickLength = 0;
    int numHorzGrid = 11;
    int numVertGrid = 10;
    TFFTNumber fftNumber = TFFTNumber::n4096;
    TSampleRate sampleRate = TSampleRate::n48000;
    bool operator==(const AxisSettings&) const = default;
};

// A horizontal or vertical line from (x1, y1) up to (x2, y2), the end point itself excluded.
// axisColour: drawn in the axis colour rather than the grid colour.
struct AxisLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool axisColour = false;
    bool operator==(const AxisLine&) const = default;
};

// The grid point of a frequency: 256 * 2^fft * log10(f) / log10(24000 * (rate + 1)).
double GridPointOf(double hz, TFFTNumber fft, TSampleRate rate);

// The grid lines, in drawing order (a later line in the axis colour covers an earlier one).
std::vector<AxisLine> GridLines(const CurveScale& scale, const AxisSettings& s);
std::vector<AxisLine> TickLines(const CurveScale& scale, const AxisSettings& s);
// The axis lines of the style; `frame` tells whether a one-pixel frame goes around the page.
std::vector<AxisLine> AxisLines(const CurveScale& scale, const AxisSettings& s, bool& frame);

// Width of a text in the label font, in pixels.
using TextWidthFn = std::function<int(const std::string&)>;

struct AxisLabel {
    std::string text; // UTF-8
    int left = 0;
    int top = 0;
    bool operator==(const AxisLabel&) const = default;
};

struct LabelNumberFormat {
    TStringFloatFormat format = TStringFloatFormat::sffGeneral;
    int precision = 4;
    int digits = 4;
    bool operator==(const LabelNumberFormat&) const = default;
};

// The frequency labels of a panel `panelWidth` wide (ten from 800 pixels on, else four), each
// centred under its frequency, top at row 1 of the label strip.
std::vector<AxisLabel> XAxisLabels(int panelWidth, const CurveScale& scale, const AxisSettings& s,
                                   const LabelNumberFormat& number, const TextWidthFn& textWidth);

// The value labels, ending 2 pixels left of the plot area in a label column `pageWidth` wide;
// unit is the text after every number, textHeight the label font's text height.
std::vector<AxisLabel> YAxisLabels(const CurveScale& scale, const AxisSettings& s,
                                   const LabelNumberFormat& number, double labelScale,
                                   const std::string& unit, int pageWidth, const TextWidthFn& textWidth,
                                   int textHeight);

// The outline of the translucent fill under a band's curve: the curve's points on the linear
// mapping, then the vertices of the closing lines, which depend on the text layout and the sign of
// the gain (down to 0 for peaks and shelves, to the bottom edge for every other layout).
// Non-finite values leave their point out.
struct FillOutline {
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> curve;
    std::vector<Point> closing;
};
FillOutline MakeFillOutline(const double* values, int n, const CurveScale& scale, int layout, double gain);
