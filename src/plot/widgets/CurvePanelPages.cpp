// The curve panel's plot page, its coalesced redraws, and the pages it is laid out and copied from.

#include "plot/LabelFormat.h"
#include "plot/widgets/CurvePanelDrawing.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <QFontMetrics>
#include <QPainter>

using curve_panel_drawing::DrawAxisLines;
using curve_panel_drawing::ToQColor;

namespace {

constexpr size_t kMaxPendingOps = 256;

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
