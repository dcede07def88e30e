// The curve panel's curves: their data, their range and how each is drawn.

#include "plot/widgets/CurvePanelDrawing.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <limits>

#include <QPainter>
#include <QPolygon>

using curve_panel_drawing::ToQColor;

namespace {

constexpr int kNoPixel = std::numeric_limits<int>::min();

// The x pixels of a curve's points, taken from memo when the previous curve had the same x values.
const std::vector<int>& XPixels(const std::vector<double>& x, const CurveScale& scale, CurveXPixels& memo) {
    if (memo.x.size() == x.size() && memo.pixels.size() == x.size() &&
        std::equal(x.begin(), x.end(), memo.x.begin())) {
        return memo.pixels;
    }
    memo.x = x;
    memo.pixels.resize(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        int px = 0;
        memo.pixels[i] = ToPixel(scale.ScreenX(x[i]), px) ? px : kNoPixel;
    }
    return memo.pixels;
}

// Appends pt to a polyline. Points that fall into the pixel column of the two before them only
// stretch the column's vertical run: the middle one is dropped when the run still covers it. An
// aliased one-pixel line then sets exactly the same pixels with far fewer segments (a 4096-point
// curve on an 800-pixel page holds several points per column).
void AppendCollapsed(QPolygon& run, QPoint pt) {
    const qsizetype n = run.size();
    if (n > 0 && run.last() == pt) {
        return;
    }
    if (n >= 2) {
        const QPoint a = run[n - 2];
        const QPoint b = run[n - 1];
        if (a.x() == pt.x() && b.x() == pt.x()) {
            // a, b, pt in one column: b is redundant when it lies between a and pt.
            if ((b.y() - a.y()) * (pt.y() - b.y()) >= 0) {
                run[n - 1] = pt;
                return;
            }
        }
    }
    run.append(pt);
}

} // namespace

void LMyFFTDrawHpLp6dB::DrawCurve(QPainter& p, const PlotCurve& c, const CurveScale& scale, TColor background,
                                  int pointSize, CurveXPixels* memo) {
    if (c.style < PlotStyleLine || c.style > PlotStyleLineHollowSquares) {
        return;
    }
    const int w = scale.width;
    const int h = scale.height;
    const QColor colour = ToQColor(c.colour);
    const QPen thin(colour, 1);
    const bool filled = c.style == PlotStyleSquares || c.style == PlotStyleLineSquares;
    const QBrush brush(filled ? colour : ToQColor(background));
    const bool line = c.style == PlotStyleLine || c.style >= PlotStyleLineSquares;
    const bool squares = c.style != PlotStyleLine;
    const int s = pointSize;

    QPolygon run; // the line drawn so far from the last point the pen moved to
    // The line is two pixels wide: a one-pixel line drawn at the four corners of a 2 x 2 square,
    // which fills the same pixels as a square pen of that size and costs a fraction of a stroke.
    const auto flush = [&] {
        if (run.size() > 1) {
            p.setPen(thin);
            p.drawPolyline(run);
            for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                p.drawPolyline(run.translated(offset));
            }
        }
        run.clear();
    };
    CurveXPixels ownMemo;
    const std::vector<int>& xPixels = XPixels(c.x, scale, memo != nullptr ? *memo : ownMemo);
    const int n = std::min(c.Count(), static_cast<int>(xPixels.size()));
    for (int i = 0; i < n; ++i) {
        const int px = xPixels[static_cast<size_t>(i)];
        int py = 0;
        // A point without a position (NaN or infinity) breaks the line; it has no pixel to go to.
        if (px == kNoPixel || !ToPixel(scale.ScreenY(c.y[static_cast<size_t>(i)]), py)) {
            flush();
            continue;
        }
        const QPoint pt(px, py);
        if (px < -2 * w || px >= 3 * w || py < -2 * h || py >= 3 * h) {
            // Far off the page: the pen only moves there, and the line resumes from it.
            flush();
            run.append(pt);
            continue;
        }
        if (line && !squares) {
            AppendCollapsed(run, pt);
        } else if (line) {
            if (run.isEmpty() || run.last() != pt) {
                run.append(pt);
            }
        }
        if (squares) {
            if (line) {
                flush();
                run.append(pt);
            }
            p.setPen(QPen(colour, 2));
            p.setBrush(brush);
            p.drawRect(QRect(QPoint(px - s, py - s), QPoint(px + s, py + s)));
        }
    }
    flush();
}

void LMyFFTDrawHpLp6dB::DrawAllPlots() {
    if (isHidden()) {
        return;
    }
    RequestPlotRedraw();
}

// --- curves ---

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* x, const double* y, int n, int id, TColor colour, int style) {
    BeforeChange(WillRedrawPlot());
    const bool existed = m_curves.AddOrReplace(x, y, n, id, colour, style);
    FindXMaxMin();
    FindYMaxMin();
    if (m_autoRedraw) {
        DrawPlotsAndLabelsNoUpdate();
    }
    return existed;
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int n, int id, TColor colour, int style) {
    std::vector<double> x(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = i;
    }
    return FFTDraw(x.data(), y, n, id, colour, style);
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int n, double x0, double x1, int id, TColor colour,
                                int style) {
    std::vector<double> x(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] = n > 1 ? x0 + i * (x1 - x0) / (n - 1) : x0;
    }
    return FFTDraw(x.data(), y, n, id, colour, style);
}

bool LMyFFTDrawHpLp6dB::RemovePlot(int id) {
    if (m_curves.Find(id) == nullptr) {
        return false;
    }
    BeforeChange(WillRedrawPlot());
    m_curves.Remove(id);
    FindXMaxMin();
    FindYMaxMin();
    if (m_autoRedraw) {
        DrawPlotsAndLabelsNoUpdate();
    }
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotStyle(int& style, int id) const {
    const PlotCurve* c = m_curves.Find(id);
    if (c != nullptr) {
        style = c->style;
    }
    return c != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotColor(TColor& colour, int id) const {
    const PlotCurve* c = m_curves.Find(id);
    if (c != nullptr) {
        colour = c->colour;
    }
    return c != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotNumPoints(int& count, int id) const {
    const PlotCurve* c = m_curves.Find(id);
    if (c != nullptr) {
        count = c->Count();
    }
    return c != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotX(double* x, int id) const {
    const PlotCurve* c = m_curves.Find(id);
    if (c != nullptr) {
        std::copy(c->x.begin(), c->x.end(), x);
    }
    return c != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotY(double* y, int id) const {
    const PlotCurve* c = m_curves.Find(id);
    if (c != nullptr) {
        std::copy(c->y.begin(), c->y.end(), y);
    }
    return c != nullptr;
}

bool LMyFFTDrawHpLp6dB::SetPlotStyle(int style, int id) {
    if (m_curves.Find(id) == nullptr) {
        return false;
    }
    BeforeChange(WillRedrawPlot());
    m_curves.Find(id)->style = style;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
    return true;
}

bool LMyFFTDrawHpLp6dB::SetPlotColor(TColor colour, int id) {
    if (m_curves.Find(id) == nullptr) {
        return false;
    }
    BeforeChange(false);
    PlotCurve* c = m_curves.Find(id);
    c->colour = colour;
    if (!isHidden()) {
        DrawOverPlot([curve = *c, scale = m_scale, bg = m_color, size = m_pointSize](QPainter& p) {
            DrawCurve(p, curve, scale, bg, size);
        });
    }
    RedrawScreen();
    return true;
}

void LMyFFTDrawHpLp6dB::SetXYMinMax(double xMin, double xMax, double yMin, double yMax) {
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) {
        return;
    }
    BeforeChange(WillRedrawPlot());
    m_scale.xMin = xMin;
    m_scale.xMax = xMax;
    m_scale.yMin = yMin;
    m_scale.yMax = yMax;
    m_scale.CalculateLogMaxMin();
    m_scale.CompareMaxMin();
    m_fillPathsValid = false;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::FindXMaxMin() {
    if (m_xAutoScale) {
        m_scale.FindXMaxMin(m_curves);
        m_fillPathsValid = false;
    }
}

void LMyFFTDrawHpLp6dB::FindYMaxMin() {
    if (m_yAutoScale) {
        m_scale.FindYMaxMin(m_curves);
        m_fillPathsValid = false;
    }
}
