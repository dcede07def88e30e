/*
 * Turns a panel's scale and axis settings into plain geometry: pixel rows and columns for grid
 * lines and ticks, axis lines, label texts with their positions, and the outline of a curve fill.
 * GridLines and TickLines both take their positions from the same row and column helpers, so ticks
 * sit on the grid positions. On a linear x axis, frequencies are first mapped to grid points
 * through the logarithm of the top frequency, then to screen columns. Nothing is kept between
 * calls; each result is built from the arguments alone.
 */
#include "plot/PanelAxes.h"

#include "plot/LabelFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A bound on the lines of one kind: the counts come from settings, and no page is this many
// pixels high or wide, so more lines could only repeat rows already drawn.
constexpr long kMaxLines = 20000;

// Multiplies 256 by 2^fft with a shift: n256 (0) gives 256 and n4096 (4) gives 4096.
int GridPoints(TFFTNumber fft) {
    return 256 << static_cast<int>(fft);
}

// n48000 (0) gives 24000 Hz, n96000 48000 Hz and n192000 72000 Hz.
double TopFrequency(TSampleRate rate) {
    return 24000.0 * (static_cast<int>(rate) + 1);
}

// The ten label frequencies as base-10 logarithms, in drawing order.
constexpr std::array<double, 10> kXLabelTable = {
    1.301029996, 2.0, 3.0, 4.0, 4.301029996, 1.698970004, 2.301029996, 2.698970004, 3.301029996, 3.698970004};

// The values of a logarithmic grid: each decade from floor(lo) while below hi, its start and
// `inner` lines between it and the next decade.
std::vector<double> LogGridValues(double lo, double hi, int inner) {
    std::vector<double> values;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        return values;
    }
    // Starts at the decade at or below lo, so the first values may lie below the visible range.
    // For example, lo 1.3, hi 3 and inner 1 give 10, 55, 100, 550, and d = 3 ends the loop.
    const long first = static_cast<long>(std::floor(lo));
    for (long d = first; d < hi && static_cast<long>(values.size()) < kMaxLines; ++d) {
        const double a = std::pow(10.0, static_cast<double>(d));
        const double b = std::pow(10.0, static_cast<double>(d + 1));
        values.push_back(a);
        for (long j = 1; j <= inner && static_cast<long>(values.size()) < kMaxLines; ++j) {
            // The inner lines split the decade evenly in value, not in log: with inner 8 they fall
            // on 2a to 9a.
            values.push_back(a + static_cast<double>(j) * (b - a) / (inner + 1.0));
        }
    }
    return values;
}

std::vector<int> HorizontalRows(const CurveScale& scale, const AxisSettings& s) {
    std::vector<int> rows;
    const int n = std::max(0, s.numHorzGrid);
    if (scale.yFormat == TMyAxisFormat::Log) {
        for (double v : LogGridValues(scale.logYMin, scale.logYMax, n)) {
            rows.push_back(PixelOf(scale.ScreenY(v)));
        }
        return rows;
    }
    // Only the n interior lines get rows, not yMin or yMax. With yMin -18, yMax 18 and n 11 the
    // step is 3, which gives rows for -15, -12, and so on up to +15.
    const double step = (scale.yMax - scale.yMin) / (n + 1.0);
    for (long k = 1; k <= std::min<long>(n, kMaxLines); ++k) {
        rows.push_back(PixelOf(scale.ScreenY(scale.yMin + static_cast<double>(k) * step)));
    }
    return rows;
}

struct Column {
    int x;
    bool axisColour;
};

std::vector<Column> VerticalColumns(const CurveScale& scale, const AxisSettings& s) {
    std::vector<Column> columns;
    if (scale.xFormat == TMyAxisFormat::Log) {
        for (double v : LogGridValues(scale.logXMin, scale.logXMax, std::max(0, s.numVertGrid))) {
            columns.push_back({PixelOf(scale.ScreenX(v)), false});
        }
        return columns;
    }
    // 10 Hz to 10^14 Hz in steps of 1 to 10 within each decade; decades in the axis colour.
    for (int k = 1; k <= 14; ++k) {
        // 140 columns in all. Below the last decade, m = 10 lands on m = 1 of the next decade, so
        // that frequency comes twice and the later, axis-coloured line covers the grid-coloured
        // one.
        for (int m = 1; m <= 10; ++m) {
            const double hz = m * std::pow(10.0, k);
            columns.push_back({PixelOf(scale.ScreenX(GridPointOf(hz, s.fftNumber, s.sampleRate))), m == 1});
        }
    }
    return columns;
}

} // namespace

double GridPointOf(double hz, TFFTNumber fft, TSampleRate rate) {
    // For example, 1000 Hz with n4096 and n48000 gives 4096 * 3 / log10(24000) ≈ 12288 / 4.380 ≈
    // 2805.3.
    return GridPoints(fft) * std::log10(hz) / std::log10(TopFrequency(rate));
}

std::vector<AxisLine> GridLines(const CurveScale& scale, const AxisSettings& s) {
    std::vector<AxisLine> lines;
    const int w = scale.width;
    const int h = scale.height;
    if (s.showHorzGrid) {
        for (int r : HorizontalRows(scale, s)) {
            lines.push_back({0, r, w, r, false});
        }
    }
    if (s.showVertGrid) {
        for (const Column& c : VerticalColumns(scale, s)) {
            lines.push_back({c.x, 0, c.x, h, c.axisColour});
        }
    }
    return lines;
}

std::vector<AxisLine> TickLines(const CurveScale& scale, const AxisSettings& s) {
    std::vector<AxisLine> lines;
    const int h = scale.height;
    if (s.showHorzTicks) {
        for (int r : HorizontalRows(scale, s)) {
            lines.push_back({0, r, s.horzTickLength, r, true});
        }
    }
    if (s.showVertTicks) {
        const bool linear = scale.xFormat == TMyAxisFormat::Linear;
        // Vertical ticks rise from the bottom edge h. On a linear x axis they are 2 pixels longer
        // than the setting.
        const int length = linear ? s.vertTickLength + 2 : s.vertTickLength;
        for (const Column& c : VerticalColumns(scale, s)) {
            lines.push_back({c.x, h, c.x, h - length, true});
        }
    }
    return lines;
}

std::vector<AxisLine> AxisLines(const CurveScale& scale, const AxisSettings& s, bool& frame) {
    std::vector<AxisLine> lines;
    const int w = scale.width;
    const int h = scale.height;
    // Set on every call, also for styles that add no lines (Box and None return an empty list).
    frame = s.axisStyle == TMyAxisStyle::Box || s.axisStyle == TMyAxisStyle::CenteredBox;
    if (s.axisStyle == TMyAxisStyle::Centered || s.axisStyle == TMyAxisStyle::CenteredBox) {
        if (scale.yMax != scale.yMin) {
            const int r0 = PixelOf(scale.ScreenY(0.0));
            lines.push_back({0, r0, w, r0, true});
        }
        if (scale.xMax != scale.xMin) {
            const int c0 = PixelOf(scale.ScreenX(0.0));
            lines.push_back({c0, 0, c0, h, true});
        }
    } else if (s.axisStyle == TMyAxisStyle::LB) {
        // The bottom line lies on row h - 1 because end points are excluded, so row h lies outside
        // the page.
        lines.push_back({0, 0, 0, h - 1, true});
        lines.push_back({0, h - 1, w, h - 1, true});
    }
    return lines;
}

std::vector<AxisLabel> XAxisLabels(int panelWidth, const CurveScale& scale, const AxisSettings& s,
                                   const LabelNumberFormat& number, const TextWidthFn& textWidth) {
    std::vector<AxisLabel> labels;
    const int count = panelWidth >= 800 ? 10 : 4;
    const double top = std::log10(TopFrequency(s.sampleRate));
    for (int i = 0; i < count; ++i) {
        const double l = kXLabelTable[static_cast<size_t>(i)];
        // The same mapping as GridPointOf, taken straight from the logarithm: l / log10(top) *
        // grid points.
        const double x = scale.ScreenX(l / top * GridPoints(s.fftNumber));
        const double f = std::pow(10.0, l);
        // From 1000 Hz up, the number is written in thousands: the entry 3.0 gives 1000 Hz,
        // formatted as 1 followed by "KHz".
        const std::string text =
            f < 1000.0 ? FormatFloat(f, number.format, number.precision, number.digits) + "Hz"
                       : FormatFloat(f * 0.001, number.format, number.precision, number.digits) + "KHz";
        labels.push_back({text, PixelOf(x - 0.5 * textWidth(text)), 1});
    }
    return labels;
}

std::vector<AxisLabel> YAxisLabels(const CurveScale& scale, const AxisSettings& s,
                                   const LabelNumberFormat& number, double labelScale,
                                   const std::string& unit, int pageWidth, const TextWidthFn& textWidth,
                                   int textHeight) {
    std::vector<AxisLabel> labels;
    const auto fmt = [&](double v) { return FormatFloat(v, number.format, number.precision, number.digits); };
    const auto add = [&](const std::string& text, double top) {
        // Right-aligned, ending 2 pixels short of pageWidth.
        labels.push_back({text, pageWidth - textWidth(text) - 2, PixelOf(top)});
    };
    if (scale.yFormat == TMyAxisFormat::Log) {
        if (!std::isfinite(scale.logYMin) || !std::isfinite(scale.logYMax)) {
            return labels;
        }
        // One label for each whole decade strictly inside the range, starting with the decade
        // above floor(logYMin). The count is capped like the grid lines.
        for (long k = static_cast<long>(std::floor(scale.logYMin)) + 1;
             k < scale.logYMax && static_cast<long>(labels.size()) < kMaxLines; ++k) {
            const double kk = static_cast<double>(k);
            // labelScale multiplies the exponent, not the value: decade k shows 10^(k *
            // labelScale) but sits at the row of 10^k, centred on it with integer halving of the
            // text height.
            add(fmt(std::pow(10.0, kk * labelScale)) + unit,
                scale.ScreenY(std::pow(10.0, kk)) - textHeight / 2);
        }
        return labels;
    }
    // The top label always gets a "+" and sits at row 0; the bottom label ends at yMin's row.
    add("+" + fmt(scale.yMax * labelScale) + unit, 0.0);
    add(fmt(scale.yMin * labelScale) + unit, scale.ScreenY(scale.yMin) - textHeight);
    const int n = std::max(0, s.numHorzGrid);
    const double step = (scale.yMax - scale.yMin) / (n + 1.0);
    // Every second interior grid line gets a label. With yMin -18, yMax 18 and n 11 (step 3),
    // these are k = 2 to 10, with values -12, -6, 0, +6 and +12.
    for (long k = 2; k <= std::min<long>(n, kMaxLines); k += 2) {
        const double kk = static_cast<double>(k);
        const double y = scale.yMin + kk * step;
        // A "+" goes only on values above 0, so the 0 label carries no sign.
        const std::string text =
            (y > 0.0 ? "+" : "") + fmt(kk * step * labelScale + scale.yMin * labelScale) + unit;
        add(text, scale.ScreenY(y) - textHeight / 2);
    }
    return labels;
}

FillOutline MakeFillOutline(const double* values, int n, const CurveScale& scale, int layout, double gain) {
    FillOutline out;
    const double w = scale.width;
    const double h = scale.height;
    const double dx = scale.xMax - scale.xMin;
    const double dy = scale.yMax - scale.yMin;
    out.curve.reserve(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        FillOutline::Point p;
        // The curve uses the linear mapping with the point index i as its x value. A point is kept
        // only when both coordinates pass ToPixel.
        if (ToPixel(w * (i - scale.xMin) / dx, p.x) && ToPixel(h - h * (values[i] - scale.yMin) / dy, p.y)) {
            out.curve.push_back(p);
        }
    }
    const int x1 = PixelOf(scale.ScreenX(10.0));
    const int x2 = PixelOf(scale.ScreenX(20000.0));
    const int y0 = PixelOf(scale.ScreenY(0.0));
    const int yt = PixelOf(scale.ScreenY(scale.yMax));
    const int yb = PixelOf(scale.ScreenY(scale.yMin));
    // Layouts 1 and 2 close to the top edge for a gain of 0 or more and to the bottom edge for a
    // negative gain.
    const int edge = gain >= 0.0 ? yt : yb;
    // Layout 0 closes along the zero line. Layout 1 runs back to x1, then to the edge. Layout 2
    // comes from the edge above x2 down to the zero line. Layouts 3 and above drop to the bottom
    // at x2 and run back to x1. A negative layout leaves closing empty.
    if (layout == 0) {
        out.closing = {{x1, y0}, {x2, y0}};
    } else if (layout == 1) {
        out.closing = {{x2, y0}, {x1, y0}, {x1, y0}, {x1, edge}};
    } else if (layout == 2) {
        out.closing = {{x2, edge}, {x2, y0}, {x2, y0}, {x1, y0}};
    } else if (layout >= 3) {
        out.closing = {{x2, y0}, {x2, yb}, {x2, yb}, {x1, yb}};
    }
    return out;
}
