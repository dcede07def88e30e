// The curve panel's overlays: markers, blocks, parameter texts, the fill and dragged lines.

#include "controls/FontFace.h"
#include "platform/CodePage.h"
#include "plot/BandValues.h"
#include "plot/widgets/CurvePanelDrawing.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QHash>
#include <QPainter>

using curve_panel_drawing::TextOut;
using curve_panel_drawing::ToQColor;

namespace {

const QColor kFillColour(128, 128, 128, 30); // mid grey, alpha 30 of 255

// Font sizes are given in points of a 96 dpi screen.
int PointsToPixels(int points) {
    // 11 points give lround(14.67) = 15 pixels; 8 points give lround(10.67) = 11.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// The fonts of markers and texts, made once per face and size: they are set for every marker and
// text of every repaint.
const QFont& SizedFont(const QString& family, int points) {
    static QHash<QPair<QString, int>, QFont> fonts;
    const QPair<QString, int> key(family, points);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont font(family);
        // A size of 0 or less keeps the family's default size.
        if (points > 0) {
            font.setPixelSize(PointsToPixels(points));
        }
        it = fonts.insert(key, font);
    }
    return it.value();
}

// "%4.1f" and the like in the C locale: `decimals` decimals, padded with blanks to `width`.
std::string Fixed(double v, int decimals, int width) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    // If to_chars fails, the number text is empty and only padding blanks remain. Fixed(3.14159,
    // 2, 4) gives "3.14"; Fixed(5.0, 1, 4) gives " 5.0".
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

// A cardinal spline of tension 0.5 (Catmull-Rom) through the points, each of its cubic Bezier
// segments flattened to lines of about two pixels. Flattened once, the outline is filled at every
// repaint at the cost of a polygon.
void AddSpline(QPolygonF& out, const std::vector<FillOutline::Point>& pts) {
    const size_t n = pts.size();
    if (n == 0) {
        return;
    }
    out.reserve(static_cast<qsizetype>(n) + 64);
    out.append(QPointF(pts[0].x, pts[0].y));
    for (size_t i = 0; i + 1 < n; ++i) {
        // At the ends the missing neighbour is the end point itself, so the first segment has p0 =
        // p1 and the last has p3 = p2.
        const FillOutline::Point& p0 = pts[i == 0 ? 0 : i - 1];
        const FillOutline::Point& p1 = pts[i];
        const FillOutline::Point& p2 = pts[i + 1];
        const FillOutline::Point& p3 = pts[i + 2 < n ? i + 2 : n - 1];
        if (p0 == p1 && p1 == p2 && p2 == p3) {
            continue; // a segment of no length
        }
        const QPointF a(p1.x, p1.y);
        // Catmull-Rom control points: each is one sixth of the chord between a point's two
        // neighbours, laid off from p1 and from p2.
        const QPointF b(p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0);
        const QPointF c(p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0);
        const QPointF d(p2.x, p2.y);
        const double length = QLineF(a, b).length() + QLineF(b, c).length() + QLineF(c, d).length();
        // The control polygon's length is never shorter than the curve, so halving it gives pieces
        // of at most about two pixels; for example, 9 pixels give ceil(4.5) = 5 steps, clamped to
        // 1..256.
        const int steps = std::clamp(static_cast<int>(std::ceil(length / 2.0)), 1, 256);
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double u = 1.0 - t;
            // At t = 1 this is exactly d, the next segment's start, so the check below drops the
            // duplicate.
            const QPointF q = u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
            if (q != out.last()) {
                out.append(q);
            }
        }
    }
}

// The fill's outline: the spline alone, and the spline with its closing lines.
void MakeFillPaths(const double* values, int n, const CurveScale& scale, int layout, double gain,
                   QPolygonF& spline, QPolygonF& whole) {
    // Only the curve points are smoothed; the closing points are appended as straight lines to a
    // copy of the spline.
    const FillOutline outline = MakeFillOutline(values, n, scale, layout, gain);
    spline.clear();
    AddSpline(spline, outline.curve);
    whole = spline;
    for (const FillOutline::Point& v : outline.closing) {
        whole.append(QPointF(v.x, v.y));
    }
}

} // namespace

// --- overlays ---

void LMyFFTDrawHpLp6dB::PlaceMarker(int index) {
    Marker& m = m_ov.markers[static_cast<size_t>(index)];
    // The marker's data position is mapped through the current scale, and SetBlockPosition keeps
    // both the fractional screen position and the rounded pixel.
    SetBlockPosition(m_scale.ScreenX(m.x), m_scale.ScreenY(m.y), index);
}

void LMyFFTDrawHpLp6dB::SetBlockPosition(double sx, double sy, int index) {
    // An index outside 0..kMarkerCount - 1 is ignored, here and in the marker methods below;
    // GetBlockPos then returns (0, 0).
    if (index < 0 || index >= kMarkerCount) {
        return;
    }
    Marker& m = m_ov.markers[static_cast<size_t>(index)];
    m.sx = sx;
    m.sy = sy;
    m.pos = QPoint(PixelOf(sx), PixelOf(sy));
}

QPoint LMyFFTDrawHpLp6dB::GetBlockPos(int index) const {
    if (index < 0 || index >= kMarkerCount) {
        return {};
    }
    return m_ov.markers[static_cast<size_t>(index)].pos;
}

void LMyFFTDrawHpLp6dB::DrawBlock(double y, double x, TColor colour, int index, bool hidden, int style) {
    if (index < 0 || index >= kMarkerCount) {
        return;
    }
    Marker& m = m_ov.markers[static_cast<size_t>(index)];
    m.x = x;
    m.y = y;
    m.colour = colour;
    PlaceMarker(index);
    // Drawn at once with the style it had so far; the new style shows from the next repaint.
    DrawOverPlot([marker = m, index, bg = m_color, size = m_ov.text.size](QPainter& p) {
        PaintMarker(p, marker, index, 1, bg, size);
    });
    m.style = style;
    m.hidden = hidden;
}

void LMyFFTDrawHpLp6dB::SetBlockParameter(int index, double freq, double gain, double q, int type) {
    if (index < 0 || index >= kMarkerCount) {
        return;
    }
    Marker& m = m_ov.markers[static_cast<size_t>(index)];
    m.freq = freq;
    m.gain = gain;
    m.q = q;
    m.type = type;
}

void LMyFFTDrawHpLp6dB::DrawParam(int layout, double gain, double x, float freq, double q, TColor colour) {
    m_ov.param = {layout, gain, x, freq, q, colour};
    m_fillPathsValid = false; // the fill's shape follows the layout and gain
    // DrawParam stores the text for later repaints and paints it once; ShowParam only paints.
    ShowParam(layout, gain, x, freq, q, colour);
}

void LMyFFTDrawHpLp6dB::ShowParam(int layout, double gain, double x, float freq, double q, TColor colour) {
    DrawOverPlot([scale = m_scale, param = ParamText{layout, gain, x, freq, q, colour},
                  size = m_ov.text.size](QPainter& p) { PaintParam(p, scale, param, size); });
}

void LMyFFTDrawHpLp6dB::DrawCurveFill(int /*layout*/, const double* y, int n) {
    // The count is clamped so the copy stays inside m_fillCurve; values past n keep what they held
    // before.
    n = std::clamp(n, 0, kFillPoints);
    std::copy(y, y + n, m_fillCurve.begin());
    m_fillPathsValid = false;
    QPolygonF spline;
    QPolygonF whole;
    MakeFillPaths(m_fillCurve.data(), n, m_scale, m_ov.param.layout, m_ov.param.gain, spline, whole);
    DrawOverPlot([whole = std::move(whole), page = QSize(m_scale.width, m_scale.height)](QPainter& p) {
        // Painted at once from the new outline; the coverage used by repaints is rebuilt by
        // EnsureFillPaths, since m_fillPathsValid was cleared.
        FillCoverage::Make(whole, true, whole, page)->Paint(p, kFillColour);
    });
}

void LMyFFTDrawHpLp6dB::SetCurveDisplay(bool on) {
    // Only stored: takes effect at the next snapshot and repaint.
    m_ov.curveDisplay = on;
}

void LMyFFTDrawHpLp6dB::SetParameterDisplay(bool on) {
    m_ov.parameterDisplay = on;
}

void LMyFFTDrawHpLp6dB::DrawTextA(int x, int y, int size, TColor colour, std::string_view fontName,
                                  std::string_view text) {
    TextOverlay& t = m_ov.text;
    t.x = x;
    t.y = y;
    t.size = size;
    t.colour = colour;
    // Face and text are converted from the interface code page by AnsiToWide.
    t.fontName = QString::fromStdU16String(AnsiToWide(fontName));
    t.text = QString::fromStdU16String(AnsiToWide(text));
    DrawOverPlot([t](QPainter& p) { PaintText(p, t); });
}

void LMyFFTDrawHpLp6dB::DrawLine(double x, TColor colour, bool square) {
    MarkerLine& line = m_ov.line;
    line.x = x;
    line.colour = colour;
    line.square = square;
    line.on = true;
    // The column is fixed now with the current scale; PaintLine uses this stored column, so a
    // later scale change leaves the line where it was until DrawLine is called again.
    line.column = PixelOf(m_scale.ScreenX(x));
    DrawOverPlot([line, scale = m_scale, h = height()](QPainter& p) { PaintLine(p, line, scale, h, false); });
}

void LMyFFTDrawHpLp6dB::SetLineSize(int size) {
    // Only stored; nothing is redrawn here.
    if (size != m_lineSize) {
        m_lineSize = size;
    }
}

void LMyFFTDrawHpLp6dB::EnsureFillPaths() {
    if (m_fillPathsValid) {
        return;
    }
    // Built from all kFillPoints values, not only the count last given to DrawCurveFill.
    MakeFillPaths(m_fillCurve.data(), kFillPoints, m_scale, m_ov.param.layout, m_ov.param.gain,
                  m_ov.fillSpline, m_ov.fillPath);
    m_ov.fillCoverage =
        FillCoverage::Make(m_ov.fillSpline, false, m_ov.fillPath, QSize(m_scale.width, m_scale.height));
    m_fillPathsValid = true;
}

LMyFFTDrawHpLp6dB::Overlays LMyFFTDrawHpLp6dB::OverlaySnapshot() {
    // The fill paths are rebuilt only while the fill is shown; the returned copy also carries the
    // scale, panel height and background, so painting needs nothing else from the panel.
    if (m_ov.curveDisplay) {
        EnsureFillPaths();
    }
    Overlays ov = m_ov;
    ov.scale = m_scale;
    ov.panelHeight = height();
    ov.background = m_color;
    return ov;
}

void LMyFFTDrawHpLp6dB::PaintOverlays(QPainter& p, const Overlays& ov) {
    // The band markers.
    for (int i = 0; i < kMarkerCount; ++i) {
        const Marker& m = ov.markers[static_cast<size_t>(i)];
        if (m.hidden) {
            continue;
        }
        Marker at = m;
        at.sx = ov.scale.ScreenX(m.x);
        at.sy = ov.scale.ScreenY(m.y);
        PaintMarker(p, at, i, 5, ov.background, ov.text.size);
        // A circle marker gets its own parameter text only while parameter display is on and it is
        // not at the point the main parameter text already marks.
        if (m.style == BlockCircle && ov.parameterDisplay && (m.x != ov.param.x || m.y != ov.param.gain)) {
            const double t = m.type;
            // Marker type to PaintParam layout: 7 becomes 5, 17 becomes 6, every other type t
            // becomes t - 1, so type 1 gives layout 0.
            const int layout = t == 7.0 ? 5 : (t == 17.0 ? 6 : static_cast<int>(t - 1.0));
            PaintParam(p, ov.scale, {layout, m.gain, m.x, static_cast<float>(m.freq), m.q, colors::clWhite},
                       ov.text.size);
        }
    }
    if (ov.line.on) {
        PaintLine(p, ov.line, ov.scale, ov.panelHeight, true);
    }
    // Written at every repaint; PaintText returns at once for an empty text.
    PaintText(p, ov.text);
    if (ov.curveDisplay) {
        PaintParam(p, ov.scale, ov.param, ov.text.size);
        // The coverage can be null, and is then skipped.
        if (ov.fillCoverage) {
            ov.fillCoverage->Paint(p, kFillColour);
        }
    }
}

void LMyFFTDrawHpLp6dB::PaintMarker(QPainter& p, const Marker& m, int index, int penWidth, TColor background,
                                    int) {
    int sx = 0;
    int sy = 0;
    // A position that gives no pixel, or a style outside BlockSquare..BlockHighPass, paints
    // nothing.
    if (!ToPixel(m.sx, sx) || !ToPixel(m.sy, sy) || m.style < BlockSquare || m.style > BlockHighPass) {
        return;
    }
    p.setPen(QPen(ToQColor(m.colour), penWidth));
    p.setBrush(QBrush(ToQColor(background), Qt::CrossPattern));
    const QRect box(sx - 3, sy - 3, 6, 6); // (sx - 3, sy - 3) up to (sx + 3, sy + 3)
    if (m.style == BlockCircle) {
        // Shrunk by one so the outline covers the six pixels of the box.
        p.drawEllipse(box.adjusted(0, 0, -1, -1));
    } else {
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::white);
    if (m.style == BlockSquare || m.style == BlockCircle) {
        p.setFont(SizedFont(CurvePanelFontFamily(), 11));
        // Numbered from 1, so marker index 0 is labelled 1; the number's top sits 23 pixels above
        // the marker.
        TextOut(p, sx - 3, sy - 23, QString::number(index + 1));
    } else {
        p.setFont(SizedFont(CurvePanelFontFamily(), 8));
        TextOut(p, sx - 8, sy - 20, m.style == BlockLowPass ? QStringLiteral("LPF") : QStringLiteral("HPF"));
    }
}

void LMyFFTDrawHpLp6dB::PaintParam(QPainter& p, const CurveScale& scale, const ParamText& param, int) {
    int px = 0;
    int y = 0;
    if (!ToPixel(scale.ScreenX(param.x), px) || !ToPixel(scale.ScreenY(param.gain), y)) {
        return;
    }
    const QColor colour = ToQColor(param.colour);
    p.setPen(QPen(colour, 1));
    p.setFont(SizedFont(CurvePanelFontFamily(), 8));
    const QString qLine = QString::fromStdString("Q:" + Fixed(param.q, 2, 4));
    const QString freqLine = QString::fromStdString(FreqText(param.freq));
    const QString gainLine = QString::fromStdString(Fixed(param.gain, 1, 4) + "dB");
    // A positive gain puts the text below the point, any other above, in rows 13 pixels apart: y =
    // 100 below gives rows at 120, 133, 146, and above at 31, 44, 57.
    const bool below = param.gain > 0.0;
    const int x = px - 20;
    const int l = param.layout;
    // Layouts up to 2 show Q, frequency and gain; 3, 5 and 7 only the frequency; every other
    // layout shows Q and frequency.
    if (l <= 2) {
        TextOut(p, x, below ? y + 20 : y - 69, qLine);
        TextOut(p, x, below ? y + 33 : y - 56, freqLine);
        TextOut(p, x, below ? y + 46 : y - 43, gainLine);
    } else if (l == 3 || l == 5 || l == 7) {
        TextOut(p, x, below ? y + 20 : y - 43, freqLine);
    } else {
        TextOut(p, x, below ? y + 20 : y - 69, qLine);
        TextOut(p, x, below ? y + 33 : y - 56, freqLine);
    }
}

void LMyFFTDrawHpLp6dB::PaintText(QPainter& p, const TextOverlay& t) {
    if (t.text.isEmpty()) {
        return;
    }
    // A face that is not installed is replaced by the closest one the font system has (a serif for
    // a serif face); letters that face lacks still come from the fonts that have them.
    p.setFont(SizedFont(ClosestFaceFamily(t.fontName), t.size));
    p.setPen(ToQColor(t.colour));
    TextOut(p, t.x, t.y, t.text);
}

void LMyFFTDrawHpLp6dB::PaintLine(QPainter& p, const MarkerLine& line, const CurveScale& scale,
                                  int panelHeight, bool dotted) {
    const int sx = line.column;
    QPen pen(Qt::red, 1, dotted ? Qt::DotLine : Qt::DashLine);
    p.setPen(pen);
    // The line runs from the top to 10 pixels above the bottom, end excluded: a 200-pixel panel
    // gives rows 0..189. A panel of exactly 10 gets no line.
    if (panelHeight - 10 != 0) {
        p.drawLine(sx, 0, sx, panelHeight - 10 > 0 ? panelHeight - 11 : panelHeight - 9);
    }
    if (line.square) {
        // The square sits on the screen row of the value -3.0 on the y scale, a 7 x 7 box around
        // that point.
        const int s = PixelOf(scale.ScreenY(-3.0));
        p.setPen(QPen(Qt::yellow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sx - 4, s - 4, 7, 7);
    }
}
