/*
 * Implements the construction, copying, property setters and window-system events of the
 * frequency-response panel. Nearly every setter follows one sequence: call BeforeChange, telling
 * it whether a plot redraw will follow; store the value; then, when auto redraw is on, redraw only
 * as much as the change touches (Redraw, DrawPlotsAndLabels, DrawAllPlots or DrawTitles). Changes
 * that alter the layout (shown parts, fonts, the Y title or unit) first call ResizePaintPage. The
 * copy paths AssignPlot, AssignPlotData and AppendPlotData replace or extend the curves and then
 * recompute both ranges before laying the pages out again. paintEvent builds the picture only when
 * a resize has flagged it, and otherwise just copies the front page.
 */
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include "controls/FontFace.h"
#include "model/ValueCodes.h"
#include "plot/LabelFormat.h"
#include "plot/widgets/CurvePanelDrawing.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

using curve_panel_drawing::ToQColor;

namespace {

// TColor keeps red in the low byte, then green, then blue, so 65535 is red 255 plus green 255 ×
// 256, and 35840 is green 140 × 256.
constexpr TColor kFontGreen = 65280;  // red 0, green 255, blue 0
constexpr TColor kFontYellow = 65535; // red 255, green 255, blue 0
constexpr TColor kAxisGreen = 35840;  // red 0, green 140, blue 0
constexpr TColor kGridGreen = 18432;  // red 0, green 72, blue 0

} // namespace

QString CurvePanelFontFamily() {
    // The function-local static makes the family lookup run once, on first use; a face installed
    // later is not picked up.
    static const QString family = [] {
        for (const QString& candidate :
             {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")}) {
            if (QFontDatabase::hasFamily(candidate)) {
                return candidate;
            }
        }
        // Used when neither CJK-capable face is installed.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// Compares every field the x labels are drawn from. Unlike the Y key, it also holds the panel
// width.
bool LMyFFTDrawHpLp6dB::XLabelKey::operator==(const XLabelKey& o) const {
    return rect == o.rect && panelWidth == o.panelWidth && scale == o.scale && axis == o.axis &&
           number == o.number && font == o.font && color == o.color && background == o.background;
}

bool LMyFFTDrawHpLp6dB::YLabelKey::operator==(const YLabelKey& o) const {
    // On top of the fields the two keys share, the Y key also holds the label scale factor and the
    // unit text.
    return rect == o.rect && scale == o.scale && axis == o.axis && number == o.number &&
           labelScale == o.labelScale && unit == o.unit && font == o.font && color == o.color &&
           background == o.background;
}

// --- construction ---

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(QWidget* parent) : QWidget(parent) {
    // Qt skips erasing the background because paintEvent covers the whole event rectangle with the
    // front page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // SetProperties runs first: it resets m_scale, whose width and height Initialize then zeroes.
    SetProperties();
    Initialize();
}

// The source is not copied member-wise: the panel gets the same parent, default Tagged and
// CurvePanel bases, and then copies through AssignPlot.
LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(const LMyFFTDrawHpLp6dB& source)
    : QWidget(source.parentWidget()), Tagged(), CurvePanel() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
    // AssignPlot runs Initialize once more, so curves and pages start empty before the source's
    // curves come in.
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
    // A new panel shows no marker line and no curve fill display.
    m_ov.line.on = false;
    m_ov.curveDisplay = false;
    m_ov.text = TextOverlay{};
}

void LMyFFTDrawHpLp6dB::Initialize() {
    m_curves.Clear();
    // Every page gets an empty image and a default rectangle, so nothing left over is ever copied
    // to the front.
    for (Page& page : m_pages) {
        page = Page{};
    }
    m_scale.width = 0;
    m_scale.height = 0;
    // A fresh panel has no coalesced plot redraw and no queued drawing waiting for one.
    m_plotStale = false;
    m_pendingOps.clear();
    m_hasXLabelKey = false;
    m_hasYLabelKey = false;
    QFont font;
    font.setFamily(CurvePanelFontFamily());
    // All four fonts share the family found by CurvePanelFontFamily. Only the axis labels are
    // yellow; the rest are green.
    m_plotTitleFont = {font, ToQColor(kFontGreen)};
    m_axisTitleFont = {font, ToQColor(kFontGreen)};
    m_axisLabelFont = {font, ToQColor(kFontYellow)};
    m_mouseCoordFont = {font, ToQColor(kFontGreen)};
    FitFrontPage();
}

void LMyFFTDrawHpLp6dB::CopyProperties(const LMyFFTDrawHpLp6dB& s) {
    m_autoRedraw = s.m_autoRedraw;
    m_axisColor = s.m_axisColor;
    // The net effect of these three steps is that the whole axis settings come from the source
    // except the sample rate, which stays this panel's own.
    const TFFTNumber fft = s.m_axis.fftNumber;
    const TSampleRate rate = m_axis.sampleRate;
    m_axis = s.m_axis;
    m_axis.fftNumber = fft;
    m_axis.sampleRate = rate;
    // Only the formats and the four range values are taken from m_scale; the source's pixel width
    // and height do not replace this panel's.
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
    // The source's auto-redraw flag is passed because CopyProperties is about to make it this
    // panel's flag.
    BeforeChange(source.m_autoRedraw && !isHidden());
    CopyProperties(source);
    // m_autoRedraw now holds the value copied from the source.
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::AssignPlot(const LMyFFTDrawHpLp6dB& source) {
    Initialize();
    // The curves come over in reverse order of the source's list.
    m_curves = source.m_curves.ReversedCopy();
    AssignPlotProperties(source);
    // The ranges are found after the properties were copied, so the source's auto-scale flags and
    // axis formats are the ones that apply.
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (m_autoRedraw) {
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::AssignPlotData(const LMyFFTDrawHpLp6dB& source) {
    BeforeChange(WillRedrawPlot());
    // Keeps every property of this panel and replaces only its curves.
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
        // Each source curve is passed with its own id, colour and style, in the source's order;
        // AssignPlotData reverses that order instead.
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
    // Calling a copy keeps the handler alive even if it replaces m_onChange while it runs.
    if (auto handler = m_onChange) {
        handler(*this);
    }
}

// --- setters ---

void LMyFFTDrawHpLp6dB::SetAutoRedraw(bool on) {
    m_autoRedraw = on;
    if (on) {
        // Switching auto redraw back on redraws everything, which picks up the changes made while
        // it was off.
        Redraw();
    }
}

void LMyFFTDrawHpLp6dB::SetAxisColor(TColor colour) {
    // The axis is redrawn at once, whatever m_autoRedraw says.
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
    // A negative count becomes 0.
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
    // The new value is stored first, so CompareMaxMin and the log range work from the updated
    // field.
    m_scale.CompareMaxMin();
    m_scale.CalculateLogMaxMin();
    // The fill outlines were placed with the old range, so they have to be rebuilt.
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
    // The range is found again before the log preparation runs on it.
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

// Showing or hiding a part changes the layout, so the pages are resized before the full redraw.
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
    // Passing the current flag back reuses SetShowXLabel's relayout and redraw without changing
    // what is shown.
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
    // This is the same test WillRedrawPlot makes. On a redraw, only the coordinate page is
    // refilled and copied, and then the plots are drawn.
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
    // Sizes outside 1 to 10 are pulled to the nearest end: 0 gives 1 and 25 gives 10.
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
    // The length is limited to the widget's current width: at width 500, a length of 800 is stored
    // as 500 and a length of -3 as 0.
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
    // Unlike the Y title, the X and plot titles neither call BeforeChange nor lay the pages out
    // again.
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
    // The Y title is the only title whose change triggers ResizePaintPage before drawing.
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
        // The title and axis fonts redraw everything; the mouse-coordinate font redraws only the
        // plots and labels.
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
    // The picture is built only after a resize has flagged it. m_inPaintEvent stays true for the
    // whole of Paint.
    if (m_paintPending) {
        m_paintPending = false;
        m_inPaintEvent = true;
        Paint();
        m_inPaintEvent = false;
    }
    QPainter p(this);
    // The source and target rectangles match, so the front page maps onto the widget pixel for
    // pixel.
    p.drawImage(event->rect(), m_front, event->rect());
}

void LMyFFTDrawHpLp6dB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The front page is fitted to the new size before the repaint that lays the panel out.
    FitFrontPage();
    // The next repaint lays the panel out for its new size.
    m_paintPending = true;
    update();
}

void LMyFFTDrawHpLp6dB::SetOnMouseMove(MouseHandler handler) {
    m_onMouseMove = std::move(handler);
    // Mouse tracking is on only while a move handler is set, so moves with no button pressed are
    // delivered only then.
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
