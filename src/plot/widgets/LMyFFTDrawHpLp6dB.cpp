#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include "controls/FontFace.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "plot/LabelFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>

namespace {

constexpr TColor kFontGreen = 65280;         // red 0, green 255, blue 0
constexpr TColor kFontYellow = 65535;        // red 255, green 255, blue 0
constexpr TColor kAxisGreen = 35840;         // red 0, green 140, blue 0
constexpr TColor kGridGreen = 18432;         // red 0, green 72, blue 0
const QColor kFillColour(128, 128, 128, 30); // mid grey, alpha 30 of 255
constexpr size_t kMaxPendingOps = 256;

// The degree sign as the phase view writes it: two bytes that read as a degree sign only under
// code page 950. Whatever the interface's code page, the label shows the sign itself.
constexpr std::string_view kDegreeBytes = "\xA2\x58";

QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Font sizes are given in points of a 96 dpi screen.
int PointsToPixels(int points) {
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
        if (points > 0) {
            font.setPixelSize(PointsToPixels(points));
        }
        it = fonts.insert(key, font);
    }
    return it.value();
}

// Copies src into dst with its top-left corner at `at`, clipped to dst. Pages and the front page
// share one pixel format, so rows are copied as they are; a painter would hand the rows of a page
// this size to worker threads and wait for them, which costs more than the copy itself.
void CopyPixels(QImage& dst, QPoint at, const QImage& src) {
    if (dst.format() != src.format() || dst.depth() != 32) {
        QPainter p(&dst);
        p.drawImage(at, src);
        return;
    }
    const QRect target = QRect(at, src.size()).intersected(dst.rect());
    if (target.isEmpty()) {
        return;
    }
    const int sx = target.left() - at.x();
    const int sy = target.top() - at.y();
    const size_t bytes = static_cast<size_t>(target.width()) * 4;
    uchar* out = dst.bits();
    const qsizetype outStride = dst.bytesPerLine();
    const uchar* in = src.constBits();
    const qsizetype inStride = src.bytesPerLine();
    for (int row = 0; row < target.height(); ++row) {
        std::memcpy(out + (target.top() + row) * outStride + target.left() * 4,
                    in + (sy + row) * inStride + sx * 4, bytes);
    }
}

// Writes text with its top-left corner at (x, y) and a transparent background.
void TextOut(QPainter& p, int x, int y, const QString& text) {
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// "%4.1f" and the like in the C locale: `decimals` decimals, padded with blanks to `width`.
std::string Fixed(double v, int decimals, int width) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

// An axis-aligned line from (x1, y1) up to (x2, y2), the end excluded.
void DrawAxisLine(QPainter& p, const AxisLine& l) {
    if (l.y1 == l.y2) {
        if (l.x1 != l.x2) {
            p.drawLine(l.x1, l.y1, l.x2 > l.x1 ? l.x2 - 1 : l.x2 + 1, l.y2);
        }
    } else if (l.x1 == l.x2) {
        p.drawLine(l.x1, l.y1, l.x2, l.y2 > l.y1 ? l.y2 - 1 : l.y2 + 1);
    }
}

void DrawAxisLines(QPainter& p, const std::vector<AxisLine>& lines, const QColor& grid, const QColor& axis) {
    const QPen gridPen(grid, 1);
    const QPen axisPen(axis, 1);
    for (const AxisLine& l : lines) {
        p.setPen(l.axisColour ? axisPen : gridPen);
        DrawAxisLine(p, l);
    }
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
        const FillOutline::Point& p0 = pts[i == 0 ? 0 : i - 1];
        const FillOutline::Point& p1 = pts[i];
        const FillOutline::Point& p2 = pts[i + 1];
        const FillOutline::Point& p3 = pts[i + 2 < n ? i + 2 : n - 1];
        if (p0 == p1 && p1 == p2 && p2 == p3) {
            continue; // a segment of no length
        }
        const QPointF a(p1.x, p1.y);
        const QPointF b(p1.x + (p2.x - p0.x) / 6.0, p1.y + (p2.y - p0.y) / 6.0);
        const QPointF c(p2.x - (p3.x - p1.x) / 6.0, p2.y - (p3.y - p1.y) / 6.0);
        const QPointF d(p2.x, p2.y);
        const double length = QLineF(a, b).length() + QLineF(b, c).length() + QLineF(c, d).length();
        const int steps = std::clamp(static_cast<int>(std::ceil(length / 2.0)), 1, 256);
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double u = 1.0 - t;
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
    const FillOutline outline = MakeFillOutline(values, n, scale, layout, gain);
    spline.clear();
    AddSpline(spline, outline.curve);
    whole = spline;
    for (const FillOutline::Point& v : outline.closing) {
        whole.append(QPointF(v.x, v.y));
    }
}

class PanelMetrics : public PanelTextMetrics {
public:
    PanelMetrics(const QFont& label, const QFont& title, const QFont& plotTitle, const QFont& coord,
                 QString xMinText, QString xTitle, QString yTitle, QString plotTitleText,
                 const LabelNumberFormat& yLayoutNumber, const LabelNumberFormat& coordNumber)
        : m_label(label), m_title(title), m_plotTitle(plotTitle), m_coord(coord),
          m_xMinText(std::move(xMinText)), m_xTitle(std::move(xTitle)), m_yTitle(std::move(yTitle)),
          m_plotTitleText(std::move(plotTitleText)), m_yLayoutNumber(yLayoutNumber),
          m_coordNumber(coordNumber) {}

    int XLabelHeight() const override { return m_label.boundingRect(m_xMinText).height(); }
    int XTitleHeight() const override { return m_title.boundingRect(m_xTitle).height(); }
    int YLabelWidth() const override { return Widest(m_label, "", m_yLayoutNumber); }
    int YTitleHeight() const override { return m_title.boundingRect(m_yTitle).height(); }
    int PlotTitleHeight() const override { return m_plotTitle.boundingRect(m_plotTitleText).height(); }
    int CoordTextWidth() const override { return Widest(m_coord, "x = ", m_coordNumber); }
    int CoordTextHeight() const override { return m_coord.height(); }

private:
    // The widest of the numbers pi * 10^i, i = -100 to 100, in that format.
    static int Widest(const QFontMetrics& fm, const char* prefix, const LabelNumberFormat& f) {
        int widest = 0;
        for (int i = -100; i <= 100; ++i) {
            const double v = std::numbers::pi * std::pow(10.0, i);
            const std::string text = prefix + FormatFloat(v, f.format, f.precision, f.digits);
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(text)));
        }
        return widest;
    }

    QFontMetrics m_label;
    QFontMetrics m_title;
    QFontMetrics m_plotTitle;
    QFontMetrics m_coord;
    QString m_xMinText;
    QString m_xTitle;
    QString m_yTitle;
    QString m_plotTitleText;
    LabelNumberFormat m_yLayoutNumber;
    LabelNumberFormat m_coordNumber;
};

} // namespace

QString CurvePanelFontFamily() {
    static const QString family = [] {
        for (const QString& candidate :
             {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
            if (QFontDatabase::hasFamily(candidate)) {
                return candidate;
            }
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

bool LMyFFTDrawHpLp6dB::XLabelKey::operator==(const XLabelKey& o) const {
    return rect == o.rect && panelWidth == o.panelWidth && scale == o.scale && axis == o.axis &&
           number == o.number && font == o.font && color == o.color && background == o.background;
}

bool LMyFFTDrawHpLp6dB::YLabelKey::operator==(const YLabelKey& o) const {
    return rect == o.rect && scale == o.scale && axis == o.axis && number == o.number &&
           labelScale == o.labelScale && unit == o.unit && font == o.font && color == o.color &&
           background == o.background;
}

// --- construction ---

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
}

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(const LMyFFTDrawHpLp6dB& source)
    : QWidget(source.parentWidget()), Tagged(), CurvePanel() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
    AssignPlot(source);
}

LMyFFTDrawHpLp6dB::~LMyFFTDrawHpLp6dB() = default;

void LMyFFTDrawHpLp6dB::SetProperties() {
    resize(500, 250);
    m_color = 0;
    m_autoRedraw = true;
    m_axisColor = kAxisGreen;
    m_axis = AxisSettings{};
    m_axis.sampleRate = TSampleRate::n48000;
    m_scale = CurveScale{};
    m_parts = PanelParts{};
    m_xAutoScale = true;
    m_yAutoScale = true;
    m_yLabelScale = 1.0;
    m_xNumber = {TStringFloatFormat::sffGeneral, 4, 4};
    m_yNumber = {TStringFloatFormat::sffGeneral, 5, 4};
    m_pointSize = 2;
    m_gridColor = kGridGreen;
    m_xTitle = "Frequency ";
    m_yTitle = "dB";
    m_plotTitle = "Frequency Response";
    m_yLabel = "dB";
    m_laidOutWidth = 0;
    m_laidOutHeight = 0;
    m_ov.line.on = false;
    m_ov.curveDisplay = false;
    m_ov.text = TextOverlay{};
}

void LMyFFTDrawHpLp6dB::Initialize() {
    m_curves.Clear();
    for (Page& page : m_pages) {
        page = Page{};
    }
    m_scale.width = 0;
    m_scale.height = 0;
    m_plotStale = false;
    m_pendingOps.clear();
    m_hasXLabelKey = false;
    m_hasYLabelKey = false;
    QFont font;
    font.setFamily(CurvePanelFontFamily());
    m_plotTitleFont = {font, ToQColor(kFontGreen)};
    m_axisTitleFont = {font, ToQColor(kFontGreen)};
    m_axisLabelFont = {font, ToQColor(kFontYellow)};
    m_mouseCoordFont = {font, ToQColor(kFontGreen)};
    FitFrontPage();
}

void LMyFFTDrawHpLp6dB::CopyProperties(const LMyFFTDrawHpLp6dB& s) {
    m_autoRedraw = s.m_autoRedraw;
    m_axisColor = s.m_axisColor;
    const TFFTNumber fft = s.m_axis.fftNumber;
    const TSampleRate rate = m_axis.sampleRate;
    m_axis = s.m_axis;
    m_axis.fftNumber = fft;
    m_axis.sampleRate = rate;
    m_scale.xFormat = s.m_scale.xFormat;
    m_scale.yFormat = s.m_scale.yFormat;
    m_scale.xMin = s.m_scale.xMin;
    m_scale.xMax = s.m_scale.xMax;
    m_scale.yMin = s.m_scale.yMin;
    m_scale.yMax = s.m_scale.yMax;
    m_parts = s.m_parts;
    m_xAutoScale = s.m_xAutoScale;
    m_yAutoScale = s.m_yAutoScale;
    m_yLabelScale = s.m_yLabelScale;
    m_xNumber = s.m_xNumber;
    m_yNumber = s.m_yNumber;
    m_pointSize = s.m_pointSize;
    m_gridColor = s.m_gridColor;
    m_xTitle = s.m_xTitle;
    m_yTitle = s.m_yTitle;
    m_plotTitle = s.m_plotTitle;
    m_yLabel = s.m_yLabel;
    m_plotTitleFont = s.m_plotTitleFont;
    m_axisTitleFont = s.m_axisTitleFont;
    m_axisLabelFont = s.m_axisLabelFont;
    m_mouseCoordFont = s.m_mouseCoordFont;
}

void LMyFFTDrawHpLp6dB::AssignPlotProperties(const LMyFFTDrawHpLp6dB& source) {
    BeforeChange(source.m_autoRedraw && !isHidden());
    CopyProperties(source);
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::AssignPlot(const LMyFFTDrawHpLp6dB& source) {
    Initialize();
    m_curves = source.m_curves.ReversedCopy();
    AssignPlotProperties(source);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::AssignPlotData(const LMyFFTDrawHpLp6dB& source) {
    BeforeChange(WillRedrawPlot());
    m_curves = source.m_curves.ReversedCopy();
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::AppendPlotData(const LMyFFTDrawHpLp6dB& source) {
    BeforeChange(WillRedrawPlot());
    for (const PlotCurve& c : source.m_curves) {
        m_curves.AddOrReplace(c.x.data(), c.y.data(), c.Count(), c.id, c.colour, c.style);
    }
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::Change() {
    if (auto handler = m_onChange) {
        handler(*this);
    }
}

// --- the plot page and its coalesced redraws ---

void LMyFFTDrawHpLp6dB::BeforeChange(bool plotRedrawFollows) {
    // A pending redraw must come out as it would have when it was asked for, so it is built before
    // anything it draws from changes, unless a new full redraw follows and replaces it anyway.
    if (!plotRedrawFollows) {
        BuildPlotPage();
    }
}

void LMyFFTDrawHpLp6dB::RequestPlotRedraw() {
    m_plotStale = true;
    m_pendingOps.clear(); // the redraw erases whatever was drawn over the page
}

void LMyFFTDrawHpLp6dB::DrawOverPlot(PlotOp op) {
    // Kept until the page is needed: a full redraw asked for before then erases it anyway.
    if (!m_pages[PlotPage].image.isNull()) {
        m_pendingOps.push_back(std::move(op));
        // A page nobody copies for a long time is built now and then, so the list stays short.
        if (m_pendingOps.size() >= kMaxPendingOps) {
            BuildPlotPage();
        }
    }
}

void LMyFFTDrawHpLp6dB::BuildPlotPage() {
    if (!m_plotStale && m_pendingOps.empty()) {
        return;
    }
    Page& page = m_pages[PlotPage];
    if (page.image.isNull()) {
        m_plotStale = false;
        m_pendingOps.clear();
        return;
    }
    QPainter p(&page.image);
    if (m_plotStale) {
        m_plotStale = false;
        RenderPlotBase(p);
        ++m_plotBuilds;
    }
    for (PlotOp& op : m_pendingOps) {
        op(p);
    }
    m_pendingOps.clear();
    page.onFront = false;
}

void LMyFFTDrawHpLp6dB::RenderPlotBase(QPainter& p) const {
    p.fillRect(QRect(0, 0, m_scale.width, m_scale.height), ToQColor(m_color));
    const QColor grid = ToQColor(m_gridColor);
    const QColor axis = ToQColor(m_axisColor);
    DrawAxisLines(p, GridLines(m_scale, m_axis), grid, axis);
    DrawAxisLines(p, TickLines(m_scale, m_axis), grid, axis);
    bool frame = false;
    const std::vector<AxisLine> axes = AxisLines(m_scale, m_axis, frame);
    if (frame) {
        p.setPen(QPen(axis, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, m_scale.width - 1, m_scale.height - 1);
    }
    DrawAxisLines(p, axes, axis, axis);
    CurveXPixels memo;
    for (const PlotCurve& curve : m_curves) {
        DrawCurve(p, curve, m_scale, m_color, m_pointSize, &memo);
    }
}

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

void LMyFFTDrawHpLp6dB::DrawGrid() {
    if (isHidden()) {
        return;
    }
    DrawOverPlot([lines = GridLines(m_scale, m_axis), grid = ToQColor(m_gridColor),
                  axis = ToQColor(m_axisColor)](QPainter& p) { DrawAxisLines(p, lines, grid, axis); });
}

void LMyFFTDrawHpLp6dB::DrawTicks() {
    if (isHidden()) {
        return;
    }
    DrawOverPlot([lines = TickLines(m_scale, m_axis), grid = ToQColor(m_gridColor),
                  axis = ToQColor(m_axisColor)](QPainter& p) { DrawAxisLines(p, lines, grid, axis); });
}

void LMyFFTDrawHpLp6dB::DrawAxis() {
    if (isHidden()) {
        return;
    }
    bool frame = false;
    std::vector<AxisLine> lines = AxisLines(m_scale, m_axis, frame);
    DrawOverPlot([lines = std::move(lines), frame, axis = ToQColor(m_axisColor), w = m_scale.width,
                  h = m_scale.height](QPainter& p) {
        if (frame) {
            p.setPen(QPen(axis, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, w - 1, h - 1);
        }
        DrawAxisLines(p, lines, axis, axis);
    });
}

// --- pages, layout and copies ---

void LMyFFTDrawHpLp6dB::SetPageRect(PanelPage id, const PageRect& rect) {
    Page& page = m_pages[id];
    if (page.rect == rect && !page.image.isNull() == (rect.Width() > 0 && rect.Height() > 0)) {
        return;
    }
    const QSize size(std::max(0, rect.Width()), std::max(0, rect.Height()));
    if (page.image.size() != size) {
        QImage image;
        if (!size.isEmpty()) {
            image = QImage(size, QImage::Format_RGB32);
            image.fill(ToQColor(m_color));
            if (!page.image.isNull()) {
                QPainter p(&image);
                p.drawImage(0, 0, page.image);
            }
        }
        page.image = std::move(image);
    }
    page.rect = rect;
    page.onFront = false;
    if (id == PlotPage) {
        m_scale.width = size.width();
        m_scale.height = size.height();
        m_fillPathsValid = false;
    }
}

void LMyFFTDrawHpLp6dB::ResizePaintPage() {
    const QString xMinText = QString::fromStdString(
        FormatFloat(m_scale.xMin, m_xNumber.format, m_xNumber.precision, m_xNumber.digits));
    const LabelNumberFormat yLayout{m_xNumber.format, std::max(m_xNumber.precision, m_yNumber.precision),
                                    std::max(m_xNumber.digits, m_yNumber.digits)};
    const PanelMetrics metrics(m_axisLabelFont.font, m_axisTitleFont.font, m_plotTitleFont.font,
                               m_mouseCoordFont.font, xMinText, DecodeText(m_xTitle), DecodeText(m_yTitle),
                               DecodeText(m_plotTitle), yLayout, m_yNumber);
    PageRects rects;
    for (int i = 0; i < PanelPageCount; ++i) {
        rects[static_cast<size_t>(i)] = m_pages[static_cast<size_t>(i)].rect;
    }
    LayOutPanel(width(), height(), m_parts, metrics, rects);

    if ((m_plotStale || !m_pendingOps.empty()) && !(rects[PlotPage] == m_pages[PlotPage].rect)) {
        // The plot page changes size: what is pending is built at the old size first.
        BuildPlotPage();
    }
    for (int i = 0; i < PanelPageCount; ++i) {
        SetPageRect(static_cast<PanelPage>(i), rects[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < kMarkerCount; ++i) {
        PlaceMarker(i);
    }
}

void LMyFFTDrawHpLp6dB::FillPage(PanelPage id) {
    Page& page = m_pages[id];
    if (id == PlotPage) {
        // The fill covers whatever was pending.
        m_plotStale = false;
        m_pendingOps.clear();
    }
    if (!page.image.isNull()) {
        page.image.fill(ToQColor(m_color));
        page.onFront = false;
    }
    if (id == XLabelPage) {
        m_hasXLabelKey = false;
    } else if (id == YLabelPage) {
        m_hasYLabelKey = false;
    }
}

void LMyFFTDrawHpLp6dB::FitFrontPage() {
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_front.size() == wanted) {
        return;
    }
    QImage front(wanted, QImage::Format_RGB32);
    front.fill(ToQColor(m_color));
    if (!m_front.isNull()) {
        QPainter p(&front);
        p.drawImage(0, 0, m_front);
    }
    m_front = std::move(front);
    for (Page& page : m_pages) {
        page.onFront = false;
    }
}

void LMyFFTDrawHpLp6dB::CopyToFront(PanelPage id) {
    Page& page = m_pages[id];
    if (page.image.isNull()) {
        return;
    }
    // A widget that was never shown gets no resize events; its front page follows its size here.
    FitFrontPage();
    const QRect dest(page.rect.left, page.rect.top, page.image.width(), page.image.height());
    CopyPixels(m_front, dest.topLeft(), page.image);
    for (int i = 0; i < PanelPageCount; ++i) {
        Page& other = m_pages[static_cast<size_t>(i)];
        const QRect r(other.rect.left, other.rect.top, other.rect.Width(), other.rect.Height());
        if (i != id && r.intersects(dest)) {
            other.onFront = false;
        }
    }
    page.onFront = true;
    if (!m_inPaintEvent) {
        update(dest);
    }
}

void LMyFFTDrawHpLp6dB::PaintOverlaysIntoPlot() {
    DrawOverPlot([ov = OverlaySnapshot()](QPainter& p) { PaintOverlays(p, ov); });
}

void LMyFFTDrawHpLp6dB::UpdatePaintPage(PanelPage page) {
    // The overlays go onto the plot page whichever page is copied.
    PaintOverlaysIntoPlot();
    if (page == PlotPage) {
        BuildPlotPage();
    }
    CopyToFront(page);
}

void LMyFFTDrawHpLp6dB::UpdateCurvePage() {
    UpdatePaintPage(PlotPage);
}

void LMyFFTDrawHpLp6dB::RedrawScreen() {
    if (m_parts.showXLabel) {
        UpdatePaintPage(XLabelPage);
    }
    if (m_parts.showXTitle) {
        UpdatePaintPage(XTitlePage);
    }
    if (m_parts.showYLabel) {
        UpdatePaintPage(YLabelPage);
    }
    if (m_parts.showYTitle) {
        UpdatePaintPage(YTitlePage);
    }
    if (m_parts.showPlotTitle) {
        UpdatePaintPage(PlotTitlePage);
    }
    UpdatePaintPage(MarginPage);
    UpdatePaintPage(PlotPage);
}

void LMyFFTDrawHpLp6dB::ClearPlot() {
    if (m_parts.showXLabel) {
        FillPage(XLabelPage);
    }
    if (m_parts.showXTitle) {
        FillPage(XTitlePage);
    }
    if (m_parts.showYLabel) {
        FillPage(YLabelPage);
    }
    if (m_parts.showYTitle) {
        FillPage(YTitlePage);
    }
    if (m_parts.showPlotTitle) {
        FillPage(PlotTitlePage);
    }
    FillPage(MarginPage);
    FillPage(PlotPage);
}

int LMyFFTDrawHpLp6dB::GetPlotWidth() const {
    return m_pages[PlotPage].image.width();
}

int LMyFFTDrawHpLp6dB::GetPlotHeight() const {
    return m_pages[PlotPage].image.height();
}

bool LMyFFTDrawHpLp6dB::SetPlotWidth(int width) {
    BuildPlotPage();
    PageRect rect = m_pages[PlotPage].rect;
    rect.right = rect.left + std::max(0, width);
    SetPageRect(PlotPage, rect);
    return true;
}

const QImage& LMyFFTDrawHpLp6dB::GetPage(PanelPage page) {
    if (page == PlotPage) {
        BuildPlotPage();
    }
    return m_pages[page].image;
}

void LMyFFTDrawHpLp6dB::Paint() {
    if (width() != m_laidOutWidth || height() != m_laidOutHeight) {
        m_laidOutWidth = width();
        m_laidOutHeight = height();
        ResizePaintPage();
    }
    Redraw();
    PaintOverlaysIntoPlot();
}

void LMyFFTDrawHpLp6dB::Redraw() {
    DrawPlotsAndLabels();
    DrawTitles();
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabels() {
    DrawPlotsAndLabelsNoUpdate();
    UpdatePaintPage(PlotPage);
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabelsNoUpdate() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
}

void LMyFFTDrawHpLp6dB::DrawTitles() {
    const auto write = [this](PanelPage id, const PanelFont& font, const QString& text, auto position) {
        Page& page = m_pages[id];
        if (page.image.isNull()) {
            return;
        }
        QPainter p(&page.image);
        p.setFont(font.font);
        p.setPen(font.color);
        const QFontMetrics fm(font.font);
        const QPoint at = position(fm.horizontalAdvance(text), fm.height(), page.image);
        TextOut(p, at.x(), at.y(), text);
    };
    FillPage(PlotTitlePage);
    if (m_parts.showPlotTitle) {
        const PageRect plot = m_pages[PlotPage].rect;
        write(PlotTitlePage, m_plotTitleFont, DecodeText(m_plotTitle),
              [plot](int tw, int th, const QImage& image) {
                  return QPoint((plot.Width() - tw) / 2 + plot.left, image.height() - (3 * th) / 2);
              });
    }
    UpdatePaintPage(PlotTitlePage);
    if (m_parts.showXTitle) {
        FillPage(XTitlePage);
        write(XTitlePage, m_axisTitleFont, DecodeText(m_xTitle), [](int tw, int th, const QImage& image) {
            return QPoint((image.width() - tw) / 2, image.height() - (3 * th) / 2);
        });
        UpdatePaintPage(XTitlePage);
    }
    if (m_parts.showYTitle) {
        FillPage(YTitlePage);
        const int plotHeight = GetPlotHeight();
        write(YTitlePage, m_axisTitleFont, DecodeText(m_yTitle),
              [plotHeight](int tw, int th, const QImage&) { return QPoint(th / 2, (plotHeight - tw) / 2); });
        UpdatePaintPage(YTitlePage);
    }
    FillPage(MarginPage);
    UpdatePaintPage(MarginPage);
}

void LMyFFTDrawHpLp6dB::DrawXAxisLabels() {
    if (!m_parts.showXLabel) {
        return;
    }
    Page& page = m_pages[XLabelPage];
    const XLabelKey key{
        page.rect, width(), m_scale, m_axis, m_xNumber, m_axisLabelFont.font, m_axisLabelFont.color, m_color};
    if (m_hasXLabelKey && key == m_xLabelKey && page.onFront) {
        // The strip on the screen already shows these labels: only what the copy paints over the
        // plot page remains to be done.
        UpdatePaintPage(XLabelPage);
        return;
    }
    FillPage(XLabelPage);
    const QFontMetrics fm(m_axisLabelFont.font);
    m_xLabels = XAxisLabels(width(), m_scale, m_axis, m_xNumber, [&fm](const std::string& text) {
        return fm.horizontalAdvance(QString::fromStdString(text));
    });
    if (!page.image.isNull()) {
        QPainter p(&page.image);
        p.setFont(m_axisLabelFont.font);
        p.setPen(m_axisLabelFont.color);
        for (const AxisLabel& label : m_xLabels) {
            TextOut(p, label.left, label.top, QString::fromStdString(label.text));
        }
    }
    m_xLabelKey = key;
    m_hasXLabelKey = true;
    UpdatePaintPage(XLabelPage);
}

void LMyFFTDrawHpLp6dB::DrawYAxisLabels() {
    if (!m_parts.showYLabel) {
        return;
    }
    Page& page = m_pages[YLabelPage];
    const QString unit = DecodeText(m_yLabel);
    const YLabelKey key{page.rect,
                        m_scale,
                        m_axis,
                        m_yNumber,
                        m_yLabelScale,
                        unit,
                        m_axisLabelFont.font,
                        m_axisLabelFont.color,
                        m_color};
    if (m_hasYLabelKey && key == m_yLabelKey && page.onFront) {
        UpdatePaintPage(YLabelPage);
        return;
    }
    FillPage(YLabelPage);
    const QFontMetrics fm(m_axisLabelFont.font);
    m_yLabels = YAxisLabels(
        m_scale, m_axis, m_yNumber, m_yLabelScale, unit.toStdString(), std::max(0, page.rect.Width()),
        [&fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); },
        fm.height());
    if (!page.image.isNull()) {
        QPainter p(&page.image);
        p.setFont(m_axisLabelFont.font);
        p.setPen(m_axisLabelFont.color);
        for (const AxisLabel& label : m_yLabels) {
            TextOut(p, label.left, label.top, QString::fromStdString(label.text));
        }
    }
    m_yLabelKey = key;
    m_hasYLabelKey = true;
    UpdatePaintPage(YLabelPage);
}

QString LMyFFTDrawHpLp6dB::DecodeText(const std::string& bytes) const {
    std::u16string text;
    size_t start = 0;
    for (size_t at = bytes.find(kDegreeBytes); at != std::string::npos;
         at = bytes.find(kDegreeBytes, start)) {
        text += AnsiToWide(std::string_view(bytes).substr(start, at - start));
        text += u'\u00B0';
        start = at + kDegreeBytes.size();
    }
    text += AnsiToWide(std::string_view(bytes).substr(start));
    return QString::fromStdU16String(text);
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

// --- overlays ---

void LMyFFTDrawHpLp6dB::PlaceMarker(int index) {
    Marker& m = m_ov.markers[static_cast<size_t>(index)];
    SetBlockPosition(m_scale.ScreenX(m.x), m_scale.ScreenY(m.y), index);
}

void LMyFFTDrawHpLp6dB::SetBlockPosition(double sx, double sy, int index) {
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
    ShowParam(layout, gain, x, freq, q, colour);
}

void LMyFFTDrawHpLp6dB::ShowParam(int layout, double gain, double x, float freq, double q, TColor colour) {
    DrawOverPlot([scale = m_scale, param = ParamText{layout, gain, x, freq, q, colour},
                  size = m_ov.text.size](QPainter& p) { PaintParam(p, scale, param, size); });
}

void LMyFFTDrawHpLp6dB::DrawCurveFill(int /*layout*/, const double* y, int n) {
    n = std::clamp(n, 0, kFillPoints);
    std::copy(y, y + n, m_fillCurve.begin());
    m_fillPathsValid = false;
    QPolygonF spline;
    QPolygonF whole;
    MakeFillPaths(m_fillCurve.data(), n, m_scale, m_ov.param.layout, m_ov.param.gain, spline, whole);
    DrawOverPlot([whole = std::move(whole), page = QSize(m_scale.width, m_scale.height)](QPainter& p) {
        FillCoverage::Make(whole, true, whole, page)->Paint(p, kFillColour);
    });
}

void LMyFFTDrawHpLp6dB::SetCurveDisplay(bool on) {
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
    line.column = PixelOf(m_scale.ScreenX(x));
    DrawOverPlot([line, scale = m_scale, h = height()](QPainter& p) { PaintLine(p, line, scale, h, false); });
}

void LMyFFTDrawHpLp6dB::SetLineSize(int size) {
    if (size != m_lineSize) {
        m_lineSize = size;
    }
}

void LMyFFTDrawHpLp6dB::EnsureFillPaths() {
    if (m_fillPathsValid) {
        return;
    }
    MakeFillPaths(m_fillCurve.data(), kFillPoints, m_scale, m_ov.param.layout, m_ov.param.gain,
                  m_ov.fillSpline, m_ov.fillPath);
    m_ov.fillCoverage =
        FillCoverage::Make(m_ov.fillSpline, false, m_ov.fillPath, QSize(m_scale.width, m_scale.height));
    m_fillPathsValid = true;
}

LMyFFTDrawHpLp6dB::Overlays LMyFFTDrawHpLp6dB::OverlaySnapshot() {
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
        if (m.style == BlockCircle && ov.parameterDisplay && (m.x != ov.param.x || m.y != ov.param.gain)) {
            const double t = m.type;
            const int layout = t == 7.0 ? 5 : (t == 17.0 ? 6 : static_cast<int>(t - 1.0));
            PaintParam(p, ov.scale, {layout, m.gain, m.x, static_cast<float>(m.freq), m.q, colors::clWhite},
                       ov.text.size);
        }
    }
    if (ov.line.on) {
        PaintLine(p, ov.line, ov.scale, ov.panelHeight, true);
    }
    PaintText(p, ov.text);
    if (ov.curveDisplay) {
        PaintParam(p, ov.scale, ov.param, ov.text.size);
        if (ov.fillCoverage) {
            ov.fillCoverage->Paint(p, kFillColour);
        }
    }
}

void LMyFFTDrawHpLp6dB::PaintMarker(QPainter& p, const Marker& m, int index, int penWidth, TColor background,
                                    int) {
    int sx = 0;
    int sy = 0;
    if (!ToPixel(m.sx, sx) || !ToPixel(m.sy, sy) || m.style < BlockSquare || m.style > BlockHighPass) {
        return;
    }
    p.setPen(QPen(ToQColor(m.colour), penWidth));
    p.setBrush(QBrush(ToQColor(background), Qt::CrossPattern));
    const QRect box(sx - 3, sy - 3, 6, 6); // (sx - 3, sy - 3) up to (sx + 3, sy + 3)
    if (m.style == BlockCircle) {
        p.drawEllipse(box.adjusted(0, 0, -1, -1));
    } else {
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::white);
    if (m.style == BlockSquare || m.style == BlockCircle) {
        p.setFont(SizedFont(CurvePanelFontFamily(), 11));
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
    const double freq = param.freq;
    const QString freqLine =
        QString::fromStdString(freq < 1000.0 ? Fixed(freq, 1, 4) + "Hz" : Fixed(freq * 0.001, 2, 4) + "KHz");
    const QString gainLine = QString::fromStdString(Fixed(param.gain, 1, 4) + "dB");
    const bool below = param.gain > 0.0;
    const int x = px - 20;
    const int l = param.layout;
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
    if (panelHeight - 10 != 0) {
        p.drawLine(sx, 0, sx, panelHeight - 10 > 0 ? panelHeight - 11 : panelHeight - 9);
    }
    if (line.square) {
        const int s = PixelOf(scale.ScreenY(-3.0));
        p.setPen(QPen(Qt::yellow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sx - 4, s - 4, 7, 7);
    }
}

// --- setters ---

void LMyFFTDrawHpLp6dB::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (on) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::SetAxisColor(TColor colour) {
    BeforeChange(false);
    m_axisColor = colour;
    DrawAxis();
}

void LMyFFTDrawHpLp6dB::SetAxisStyle(TMyAxisStyle style) {
    BeforeChange(WillRedrawPlot());
    m_axis.axisStyle = style;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetYLabelScale(double factor) {
    BeforeChange(WillRedrawPlot());
    m_yLabelScale = factor;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetNumHorzGrid(int count) {
    BeforeChange(WillRedrawPlot());
    m_axis.numHorzGrid = std::max(0, count);
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetNumVertGrid(int count) {
    BeforeChange(WillRedrawPlot());
    m_axis.numVertGrid = std::max(0, count);
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::RangeChanged(double& field, double v) {
    // NaN or an infinity as a range would leave no pixel defined; such a value is not taken.
    if (!std::isfinite(v)) {
        return;
    }
    BeforeChange(WillRedrawPlot());
    field = v;
    m_scale.CompareMaxMin();
    m_scale.CalculateLogMaxMin();
    m_fillPathsValid = false;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetXMin(double v) {
    RangeChanged(m_scale.xMin, v);
}

void LMyFFTDrawHpLp6dB::SetXMax(double v) {
    RangeChanged(m_scale.xMax, v);
}

void LMyFFTDrawHpLp6dB::SetYMin(double v) {
    RangeChanged(m_scale.yMin, v);
}

void LMyFFTDrawHpLp6dB::SetYMax(double v) {
    RangeChanged(m_scale.yMax, v);
}

void LMyFFTDrawHpLp6dB::SetXAxisFormat(TMyAxisFormat format) {
    BeforeChange(WillRedrawPlot());
    m_scale.xFormat = format;
    FindXMaxMin();
    if (format == TMyAxisFormat::Log) {
        m_scale.PrepareLogX();
    }
    m_fillPathsValid = false;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetYAxisFormat(TMyAxisFormat format) {
    BeforeChange(WillRedrawPlot());
    m_scale.yFormat = format;
    FindYMaxMin();
    if (format == TMyAxisFormat::Log) {
        m_scale.PrepareLogY();
    }
    m_fillPathsValid = false;
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetXAutoScale(bool on) {
    BeforeChange(WillRedrawPlot());
    m_xAutoScale = on;
    FindXMaxMin();
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::SetYAutoScale(bool on) {
    BeforeChange(WillRedrawPlot());
    m_yAutoScale = on;
    FindYMaxMin();
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::AfterShowChange() {
    ResizePaintPage();
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::SetShowXLabel(bool on) {
    BeforeChange(WillRedrawPlot());
    m_parts.showXLabel = on;
    AfterShowChange();
}

void LMyFFTDrawHpLp6dB::SetShowYLabel(bool on) {
    BeforeChange(WillRedrawPlot());
    m_parts.showYLabel = on;
    AfterShowChange();
}

void LMyFFTDrawHpLp6dB::SetShowXTitle(bool on) {
    BeforeChange(WillRedrawPlot());
    m_parts.showXTitle = on;
    AfterShowChange();
}

void LMyFFTDrawHpLp6dB::SetShowYTitle(bool on) {
    BeforeChange(WillRedrawPlot());
    m_parts.showYTitle = on;
    AfterShowChange();
}

void LMyFFTDrawHpLp6dB::SetShowPlotTitle(bool on) {
    BeforeChange(WillRedrawPlot());
    m_parts.showPlotTitle = on;
    AfterShowChange();
}

void LMyFFTDrawHpLp6dB::SetXLabelFormat(TStringFloatFormat format) {
    m_xNumber.format = format;
    SetShowXLabel(m_parts.showXLabel);
}

void LMyFFTDrawHpLp6dB::SetXLabelPrecision(int precision) {
    m_xNumber.precision = precision;
    SetShowXLabel(m_parts.showXLabel);
}

void LMyFFTDrawHpLp6dB::SetXLabelDigits(int digits) {
    m_xNumber.digits = digits;
    SetShowXLabel(m_parts.showXLabel);
}

void LMyFFTDrawHpLp6dB::SetYLabelFormat(TStringFloatFormat format) {
    m_yNumber.format = format;
    SetShowYLabel(m_parts.showYLabel);
}

void LMyFFTDrawHpLp6dB::SetYLabelPrecision(int precision) {
    m_yNumber.precision = precision;
    SetShowYLabel(m_parts.showYLabel);
}

void LMyFFTDrawHpLp6dB::SetYLabelDigits(int digits) {
    m_yNumber.digits = digits;
    SetShowYLabel(m_parts.showYLabel);
}

void LMyFFTDrawHpLp6dB::SetShowCoordinates(bool on) {
    const bool redraw = !isHidden() && m_autoRedraw;
    BeforeChange(redraw);
    m_parts.showCoordinates = on;
    if (redraw) {
        FillPage(CoordPage);
        UpdatePaintPage(CoordPage);
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetPointSize(int size) {
    BeforeChange(WillRedrawPlot());
    m_pointSize = std::clamp(size, 1, 10);
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetShowHorzGrid(bool on) {
    BeforeChange(WillRedrawPlot());
    m_axis.showHorzGrid = on;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetShowVertGrid(bool on) {
    BeforeChange(WillRedrawPlot());
    m_axis.showVertGrid = on;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetShowHorzTicks(bool on) {
    BeforeChange(WillRedrawPlot());
    m_axis.showHorzTicks = on;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetShowVertTicks(bool on) {
    BeforeChange(WillRedrawPlot());
    m_axis.showVertTicks = on;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetGridColor(TColor colour) {
    BeforeChange(WillRedrawPlot());
    m_gridColor = colour;
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetHorzTickLength(int length) {
    BeforeChange(WillRedrawPlot());
    m_axis.horzTickLength = std::clamp(length, 0, std::max(0, width()));
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetVertTickLength(int length) {
    BeforeChange(WillRedrawPlot());
    m_axis.vertTickLength = std::clamp(length, 0, std::max(0, height()));
    if (m_autoRedraw) {
        DrawAllPlots();
    }
}

void LMyFFTDrawHpLp6dB::SetXTitle(std::string_view text) {
    m_xTitle = std::string(text);
    if (m_autoRedraw) {
        DrawTitles();
    }
}

void LMyFFTDrawHpLp6dB::SetPlotTitle(std::string_view text) {
    m_plotTitle = std::string(text);
    if (m_autoRedraw) {
        DrawTitles();
    }
}

void LMyFFTDrawHpLp6dB::SetYTitle(std::string_view text) {
    m_yTitle = std::string(text);
    ResizePaintPage();
    if (m_autoRedraw) {
        DrawTitles();
    }
}

void LMyFFTDrawHpLp6dB::SetYLabel(std::string_view text) {
    BeforeChange(WillRedrawPlot());
    m_yLabel = std::string(text);
    ResizePaintPage();
    if (m_autoRedraw) {
        DrawPlotsAndLabels();
    }
}

void LMyFFTDrawHpLp6dB::AfterFontChange(bool redrawAll) {
    ResizePaintPage();
    if (m_autoRedraw) {
        if (redrawAll) {
            Redraw();
        } else {
            DrawPlotsAndLabels();
        }
    }
}

void LMyFFTDrawHpLp6dB::SetPlotTitleFont(const PanelFont& font) {
    BeforeChange(WillRedrawPlot());
    m_plotTitleFont = font;
    AfterFontChange(true);
}

void LMyFFTDrawHpLp6dB::SetAxisTitleFont(const PanelFont& font) {
    BeforeChange(WillRedrawPlot());
    m_axisTitleFont = font;
    AfterFontChange(true);
}

void LMyFFTDrawHpLp6dB::SetAxisLabelFont(const PanelFont& font) {
    BeforeChange(WillRedrawPlot());
    m_axisLabelFont = font;
    AfterFontChange(true);
}

void LMyFFTDrawHpLp6dB::SetMouseCoordFont(const PanelFont& font) {
    BeforeChange(WillRedrawPlot());
    m_mouseCoordFont = font;
    AfterFontChange(false);
}

// --- the window system ---

void LMyFFTDrawHpLp6dB::paintEvent(QPaintEvent* event) {
    if (m_paintPending) {
        m_paintPending = false;
        m_inPaintEvent = true;
        Paint();
        m_inPaintEvent = false;
    }
    QPainter p(this);
    p.drawImage(event->rect(), m_front, event->rect());
}

void LMyFFTDrawHpLp6dB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitFrontPage();
    // The next repaint lays the panel out for its new size.
    m_paintPending = true;
    update();
}

void LMyFFTDrawHpLp6dB::SetOnMouseMove(MouseHandler handler) {
    m_onMouseMove = std::move(handler);
    setMouseTracking(static_cast<bool>(m_onMouseMove));
}

void LMyFFTDrawHpLp6dB::mousePressEvent(QMouseEvent* event) {
    if (auto handler = m_onMouseDown) {
        handler(*this, *event);
    }
}

void LMyFFTDrawHpLp6dB::mouseMoveEvent(QMouseEvent* event) {
    if (auto handler = m_onMouseMove) {
        handler(*this, *event);
    }
}

void LMyFFTDrawHpLp6dB::mouseReleaseEvent(QMouseEvent* event) {
    if (auto handler = m_onMouseUp) {
        handler(*this, *event);
    }
}
