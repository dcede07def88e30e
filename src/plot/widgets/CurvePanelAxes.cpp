// The curve panel's titles, axis labels, grid, ticks and axes.

#include "platform/CodePage.h"
#include "plot/LabelFormat.h"
#include "plot/widgets/CurvePanelDrawing.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <QPainter>

using curve_panel_drawing::DrawAxisLines;
using curve_panel_drawing::TextOut;
using curve_panel_drawing::ToQColor;

namespace {

// The degree sign as the phase view writes it: two bytes that read as a degree sign only under
// code page 950. Whatever the interface's code page, the label shows the sign itself.
constexpr std::string_view kDegreeBytes = "\xA2\x58";

// Writes a strip's labels into its page image, in the axis labels' font and colour.
void PaintLabels(QImage& image, const PanelFont& font, const std::vector<AxisLabel>& labels) {
    // A null page image has nothing to paint into, so its labels are skipped.
    if (image.isNull()) {
        return;
    }
    QPainter p(&image);
    p.setFont(font.font);
    p.setPen(font.color);
    for (const AxisLabel& label : labels) {
        TextOut(p, label.left, label.top, QString::fromStdString(label.text));
    }
}

} // namespace

void LMyFFTDrawHpLp6dB::DrawGrid() {
    if (isHidden()) {
        return;
    }
    // The lines and colours are captured by value, so the closure paints what the scale and axis
    // gave at this call even if they change before DrawOverPlot runs it.
    DrawOverPlot([lines = GridLines(m_scale, m_axis), grid = ToQColor(m_gridColor),
                  axis = ToQColor(m_axisColor)](QPainter& p) { DrawAxisLines(p, lines, grid, axis); });
}

void LMyFFTDrawHpLp6dB::DrawTicks() {
    if (isHidden()) {
        return;
    }
    // Like DrawGrid but with the tick lines: ordinary lines take the grid colour and lines flagged
    // as axis take the axis colour.
    DrawOverPlot([lines = TickLines(m_scale, m_axis), grid = ToQColor(m_gridColor),
                  axis = ToQColor(m_axisColor)](QPainter& p) { DrawAxisLines(p, lines, grid, axis); });
}

void LMyFFTDrawHpLp6dB::DrawAxis() {
    if (isHidden()) {
        return;
    }
    // AxisLines reports through frame whether the whole plot is to be outlined; the rectangle then
    // runs from (0, 0) to (w - 1, h - 1) so it stays inside a w x h page.
    bool frame = false;
    std::vector<AxisLine> lines = AxisLines(m_scale, m_axis, frame);
    DrawOverPlot([lines = std::move(lines), frame, axis = ToQColor(m_axisColor), w = m_scale.width,
                  h = m_scale.height](QPainter& p) {
        if (frame) {
            p.setPen(QPen(axis, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, w - 1, h - 1);
        }
        // The axis colour is passed for both kinds of line, so every line here comes out in the
        // axis colour.
        DrawAxisLines(p, lines, axis, axis);
    });
}

void LMyFFTDrawHpLp6dB::DrawTitles() {
    // position gets the text's advance, the font's line height and the page image, and returns the
    // top-left corner TextOut writes at.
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
    // The plot title page is refilled and pushed even while the title is hidden, which clears an
    // earlier title; the axis title pages are only refreshed while shown.
    FillPage(PlotTitlePage);
    if (m_parts.showPlotTitle) {
        const PageRect plot = m_pages[PlotPage].rect;
        write(PlotTitlePage, m_plotTitleFont, DecodeText(m_plotTitle),
              [plot](int tw, int th, const QImage& image) {
                  // Centred over the plot page's span, not the title page's, with its top one and
                  // a half line heights above the image bottom: plot left 60, width 400, text 100
                  // gives x = 150 + 60 = 210.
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
    // The margin page is refilled and pushed on every call.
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
    // The key holds every input that shapes the labels, so they are rebuilt only when one of them
    // differs or the strip is not the one on the screen.
    if (m_hasXLabelKey && key == m_xLabelKey && page.onFront) {
        // The strip on the screen already shows these labels: only what the copy paints over the
        // plot page remains to be done.
        UpdatePaintPage(XLabelPage);
        return;
    }
    FillPage(XLabelPage);
    const QFontMetrics fm(m_axisLabelFont.font);
    // Widths are measured in the label font so XAxisLabels can place each label; m_xLabels keeps
    // the result.
    m_xLabels = XAxisLabels(width(), m_scale, m_axis, m_xNumber, [&fm](const std::string& text) {
        return fm.horizontalAdvance(QString::fromStdString(text));
    });
    PaintLabels(page.image, m_axisLabelFont, m_xLabels);
    // Recorded only after painting, so the next call with the same inputs takes the shortcut
    // above.
    m_xLabelKey = key;
    m_hasXLabelKey = true;
    UpdatePaintPage(XLabelPage);
}

void LMyFFTDrawHpLp6dB::DrawYAxisLabels() {
    if (!m_parts.showYLabel) {
        return;
    }
    Page& page = m_pages[YLabelPage];
    // The unit is decoded before it goes into the key, so a changed unit string redraws the
    // labels.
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
    // The width is clamped at 0 so a page rectangle with a negative width never reaches
    // YAxisLabels.
    m_yLabels = YAxisLabels(
        m_scale, m_axis, m_yNumber, m_yLabelScale, unit.toStdString(), std::max(0, page.rect.Width()),
        [&fm](const std::string& text) { return fm.horizontalAdvance(QString::fromStdString(text)); },
        fm.height());
    PaintLabels(page.image, m_axisLabelFont, m_yLabels);
    m_yLabelKey = key;
    m_hasYLabelKey = true;
    UpdatePaintPage(YLabelPage);
}

// Splits the bytes at each kDegreeBytes occurrence, converts each piece with AnsiToWide and puts
// U+00B0 where each occurrence stood. For example "A", the degree bytes, "B" gives A, the degree
// sign, B.
QString LMyFFTDrawHpLp6dB::DecodeText(const std::string& bytes) const {
    std::u16string text;
    size_t start = 0;
    // Searching on from start, just past the last match, never finds the same occurrence twice;
    // with no occurrence the loop never runs.
    for (size_t at = bytes.find(kDegreeBytes); at != std::string::npos;
         at = bytes.find(kDegreeBytes, start)) {
        text += AnsiToWide(std::string_view(bytes).substr(start, at - start));
        text += u'\u00B0';
        start = at + kDegreeBytes.size();
    }
    // The tail after the last occurrence, or the whole string, is converted here; an empty input
    // gives an empty QString.
    text += AnsiToWide(std::string_view(bytes).substr(start));
    return QString::fromStdU16String(text);
}
