#pragma once

#include "controls/Tagged.h"
#include "plot/CurveList.h"
#include "plot/CurvePanel.h"
#include "plot/CurveScale.h"
#include "plot/PanelAxes.h"
#include "plot/PanelLayout.h"
#include "plot/PanelTypes.h"
#include "plot/widgets/FillCoverage.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPainter;

// A font of the panel: the face and size, and the colour its texts are written in.
struct PanelFont {
    QFont font;
    QColor color;
};

// The family the panel writes its texts in: the installed CJK-capable face when there is one (the
// labels and the overlay text show in both interface languages), else the platform's general font.
QString CurvePanelFontFamily();

// The x pixels of the last curve drawn: the curves of a panel mostly share their x values.
struct CurveXPixels {
    std::vector<double> x;
    std::vector<int> pixels; // INT_MIN where a value has no pixel
};

// The curve panel: frequency-response curves over a logarithmic frequency axis, with grid, axis
// lines, frequency labels below, value labels to the left, band markers and overlays.
//
// Every part is drawn into an off-screen page; a finished page is copied onto the panel's front
// page, which is all the screen ever shows (paintEvent copies it, nothing more). Callers copy the
// plot area with UpdateCurvePage after changing curves or markers.
//
// Redraws that nobody can see are coalesced: a full redraw of the plot page only marks it stale,
// and what is drawn over it afterwards (markers, texts, fill) is kept in order; the page is built
// when it is next copied or changed in a way that does not redraw it. Label pages are drawn again
// only when something they show changed. Every copy still shows exactly the finished page.
class LMyFFTDrawHpLp6dB : public QWidget, public Tagged, public CurvePanel {
    Q_OBJECT

public:
    static constexpr int kMarkerCount = 50;
    static constexpr int kFillPoints = 4096;

    using ChangeHandler = std::function<void(LMyFFTDrawHpLp6dB& sender)>;
    using MouseHandler = std::function<void(LMyFFTDrawHpLp6dB& sender, const QMouseEvent& event)>;

    explicit LMyFFTDrawHpLp6dB(QWidget* parent = nullptr);
    // A panel beside the source (same parent) with its properties and its curves in reverse order.
    LMyFFTDrawHpLp6dB(const LMyFFTDrawHpLp6dB& source);
    LMyFFTDrawHpLp6dB& operator=(const LMyFFTDrawHpLp6dB&) = delete;
    ~LMyFFTDrawHpLp6dB() override;

    // --- curves ---
    bool FFTDraw(const double* y, int n, int id, TColor colour, int style) override;
    bool FFTDraw(const double* x, const double* y, int n, int id, TColor colour, int style);
    // x values from x0 to x1 in n equal steps.
    bool FFTDraw(const double* y, int n, double x0, double x1, int id, TColor colour, int style);
    bool RemovePlot(int id) override;
    bool GetPlotStyle(int& style, int id) const;
    bool GetPlotColor(TColor& colour, int id) const;
    bool GetPlotNumPoints(int& count, int id) const;
    // The array must hold the curve's point count.
    bool GetPlotX(double* x, int id) const;
    bool GetPlotY(double* y, int id) const;
    bool SetPlotStyle(int style, int id);
    bool SetPlotColor(TColor colour, int id);
    const CurveList& Curves() const { return m_curves; }

    // --- overlays ---
    void DrawBlock(double y, double x, TColor colour, int index, bool hidden, int style) override;
    void SetBlockParameter(int index, double freq, double gain, double q, int type) override;
    void SetBlockPosition(double sx, double sy, int index);
    QPoint GetBlockPos(int index) const;
    void DrawParam(int layout, double gain, double x, float freq, double q, TColor colour) override;
    void ShowParam(int layout, double gain, double x, float freq, double q, TColor colour);
    void DrawCurveFill(int layout, const double* y, int n) override;
    void SetCurveDisplay(bool on) override;
    void SetParameterDisplay(bool on);
    bool GetCurveDisplay() const { return m_ov.curveDisplay; }
    bool GetParameterDisplay() const { return m_ov.parameterDisplay; }
    // The single free text (texts in the 8-bit code page); an empty text shows nothing.
    void DrawTextA(int x, int y, int size, TColor colour, std::string_view fontName, std::string_view text);
    QString GetTextA() const { return m_ov.text.text; }
    void DrawLine(double x, TColor colour, bool square);
    void SetLineSize(int size);
    int GetLineSize() const { return m_lineSize; }
    void UpdateCurvePage() override;

    // --- frame ---
    // What the window system's repaint runs: lays the panel out when its size changed since the
    // last layout, redraws everything and paints the overlays again.
    void Paint();
    void Redraw();
    void DrawPlotsAndLabels();
    void DrawPlotsAndLabelsNoUpdate();
    void DrawTitles();
    void ResizePaintPage();
    void UpdatePaintPage(PanelPage page);
    void RedrawScreen();
    void ClearPlot();
    int GetPlotWidth() const;
    int GetPlotHeight() const;
    bool SetPlotWidth(int width);
    void AssignPlot(const LMyFFTDrawHpLp6dB& source);
    void AssignPlotData(const LMyFFTDrawHpLp6dB& source);
    void AppendPlotData(const LMyFFTDrawHpLp6dB& source);
    void AssignPlotProperties(const LMyFFTDrawHpLp6dB& source);
    void Change();
    void SetOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    // The base control's mouse events; the panel does nothing with the mouse itself.
    void SetOnMouseDown(MouseHandler handler) { m_onMouseDown = std::move(handler); }
    void SetOnMouseMove(MouseHandler handler);
    void SetOnMouseUp(MouseHandler handler) { m_onMouseUp = std::move(handler); }

    // --- scales, axes and labels ---
    double ScreenX(double x) const { return m_scale.ScreenX(x); }
    double ScreenY(double y) const { return m_scale.ScreenY(y); }
    void SetXYMinMax(double xMin, double xMax, double yMin, double yMax);
    void FindXMaxMin();
    void FindYMaxMin();
    void DrawAllPlots();
    void DrawAxis();
    void DrawGrid();
    void DrawTicks();
    void DrawXAxisLabels();
    void DrawYAxisLabels();

    // --- properties ---
    TColor GetColor() const { return m_color; }
    void SetColor(TColor colour) { m_color = colour; }
    bool GetAutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool on);
    TColor GetAxisColor() const { return m_axisColor; }
    void SetAxisColor(TColor colour);
    TMyAxisStyle GetAxisStyle() const { return m_axis.axisStyle; }
    void SetAxisStyle(TMyAxisStyle style);
    TMyAxisFormat GetXAxisFormat() const { return m_scale.xFormat; }
    TMyAxisFormat GetYAxisFormat() const { return m_scale.yFormat; }
    void SetXAxisFormat(TMyAxisFormat format);
    void SetYAxisFormat(TMyAxisFormat format);
    TStringFloatFormat GetXLabelFormat() const { return m_xNumber.format; }
    TStringFloatFormat GetYLabelFormat() const { return m_yNumber.format; }
    void SetXLabelFormat(TStringFloatFormat format);
    void SetYLabelFormat(TStringFloatFormat format);
    int GetXLabelPrecision() const { return m_xNumber.precision; }
    int GetYLabelPrecision() const { return m_yNumber.precision; }
    void SetXLabelPrecision(int precision);
    void SetYLabelPrecision(int precision);
    int GetXLabelDigits() const { return m_xNumber.digits; }
    int GetYLabelDigits() const { return m_yNumber.digits; }
    void SetXLabelDigits(int digits);
    void SetYLabelDigits(int digits);
    bool GetShowXLabel() const { return m_parts.showXLabel; }
    bool GetShowYLabel() const { return m_parts.showYLabel; }
    void SetShowXLabel(bool on);
    void SetShowYLabel(bool on);
    bool GetShowCoordinates() const { return m_parts.showCoordinates; }
    void SetShowCoordinates(bool on);
    bool GetXAutoScale() const { return m_xAutoScale; }
    bool GetYAutoScale() const { return m_yAutoScale; }
    void SetXAutoScale(bool on);
    void SetYAutoScale(bool on);
    double GetYLabelScale() const { return m_yLabelScale; }
    void SetYLabelScale(double factor);
    double GetXMin() const { return m_scale.xMin; }
    double GetXMax() const { return m_scale.xMax; }
    double GetYMin() const { return m_scale.yMin; }
    double GetYMax() const { return m_scale.yMax; }
    // The range setters keep the old value when given NaN or an infinity.
    void SetXMin(double v);
    void SetXMax(double v);
    void SetYMin(double v);
    void SetYMax(double v);
    int GetPointSize() const { return m_pointSize; }
    void SetPointSize(int size);
    bool GetShowHorzGrid() const { return m_axis.showHorzGrid; }
    bool GetShowVertGrid() const { return m_axis.showVertGrid; }
    bool GetShowHorzTicks() const { return m_axis.showHorzTicks; }
    bool GetShowVertTicks() const { return m_axis.showVertTicks; }
    void SetShowHorzGrid(bool on);
    void SetShowVertGrid(bool on);
    void SetShowHorzTicks(bool on);
    void SetShowVertTicks(bool on);
    int GetHorzTickLength() const { return m_axis.horzTickLength; }
    int GetVertTickLength() const { return m_axis.vertTickLength; }
    void SetHorzTickLength(int length);
    void SetVertTickLength(int length);
    int GetNumHorzGrid() const { return m_axis.numHorzGrid; }
    int GetNumVertGrid() const { return m_axis.numVertGrid; }
    void SetNumHorzGrid(int count);
    void SetNumVertGrid(int count);
    TColor GetGridColor() const { return m_gridColor; }
    void SetGridColor(TColor colour);
    bool GetShowXTitle() const { return m_parts.showXTitle; }
    bool GetShowYTitle() const { return m_parts.showYTitle; }
    bool GetShowPlotTitle() const { return m_parts.showPlotTitle; }
    void SetShowXTitle(bool on);
    void SetShowYTitle(bool on);
    void SetShowPlotTitle(bool on);
    // The titles and the Y label unit are 8-bit texts in the interface's code page.
    const std::string& GetXTitle() const { return m_xTitle; }
    const std::string& GetYTitle() const { return m_yTitle; }
    const std::string& GetPlotTitle() const { return m_plotTitle; }
    const std::string& GetYLabel() const { return m_yLabel; }
    void SetXTitle(std::string_view text);
    void SetYTitle(std::string_view text);
    void SetPlotTitle(std::string_view text);
    void SetYLabel(std::string_view text);
    const PanelFont& GetPlotTitleFont() const { return m_plotTitleFont; }
    const PanelFont& GetAxisTitleFont() const { return m_axisTitleFont; }
    const PanelFont& GetAxisLabelFont() const { return m_axisLabelFont; }
    const PanelFont& GetMouseCoordFont() const { return m_mouseCoordFont; }
    void SetPlotTitleFont(const PanelFont& font);
    void SetAxisTitleFont(const PanelFont& font);
    void SetAxisLabelFont(const PanelFont& font);
    void SetMouseCoordFont(const PanelFont& font);
    TFFTNumber GetFFTNuimber() const { return m_axis.fftNumber; }
    TSampleRate GetSampleRate() const { return m_axis.sampleRate; }
    // Stored directly: these two have no setters that draw.
    void SetFFTNuimber(TFFTNumber n) { m_axis.fftNumber = n; }
    void SetSampleRate(TSampleRate rate) { m_axis.sampleRate = rate; }

    // --- looking at the pages ---
    // A page as it stands (the plot page built first if it is stale).
    const QImage& GetPage(PanelPage page);
    PageRect GetPageRect(PanelPage page) const { return m_pages[page].rect; }
    // The panel's picture as the screen shows it.
    const QImage& GetFrontPage() const { return m_front; }
    // The label texts drawn last (UTF-8), for checking what the labels say.
    const std::vector<AxisLabel>& GetXLabels() const { return m_xLabels; }
    const std::vector<AxisLabel>& GetYLabels() const { return m_yLabels; }
    // How often the plot page was built from scratch (for checking the coalescing).
    int GetPlotBuildCount() const { return m_plotBuilds; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Page {
        QImage image;
        PageRect rect;
        bool onFront = false; // the front page shows this page's image as it is
    };
    struct Marker {
        double x = 0.0;
        double y = 0.0;
        TColor colour = 0;
        int style = 0;
        bool hidden = false;
        double freq = 0.0;
        double gain = 0.0;
        double q = 0.0;
        double type = 0.0;
        double sx = 0.0;
        double sy = 0.0;
        QPoint pos;
    };
    struct ParamText {
        int layout = 0;
        double gain = 0.0;
        double x = 0.0;
        float freq = 0.0f;
        double q = 0.0;
        TColor colour = 0;
    };
    struct TextOverlay {
        int x = 0;
        int y = 0;
        int size = 0;
        TColor colour = 0;
        QString fontName;
        QString text;
    };
    struct MarkerLine {
        double x = 0.0;
        TColor colour = 0;
        bool square = false;
        bool on = false;
        int column = 0;
    };
    // Everything the overlays draw from; a copy of it paints the same overlays later.
    struct Overlays {
        std::array<Marker, kMarkerCount> markers{};
        ParamText param;
        bool curveDisplay = false;
        bool parameterDisplay = false;
        TextOverlay text;
        MarkerLine line;
        CurveScale scale;
        int panelHeight = 0;
        TColor background = 0;
        QPolygonF fillPath;                               // the whole outline of FillCurve's 4096 values
        QPolygonF fillSpline;                             // its curve alone
        std::shared_ptr<const FillCoverage> fillCoverage; // both, where they land on the page
    };
    struct XLabelKey {
        PageRect rect;
        int panelWidth = 0;
        CurveScale scale;
        AxisSettings axis;
        LabelNumberFormat number;
        QFont font;
        QColor color;
        TColor background = 0;
        bool operator==(const XLabelKey&) const;
    };
    struct YLabelKey {
        PageRect rect;
        CurveScale scale;
        AxisSettings axis;
        LabelNumberFormat number;
        double labelScale = 1.0;
        QString unit;
        QFont font;
        QColor color;
        TColor background = 0;
        bool operator==(const YLabelKey&) const;
    };
    using PlotOp = std::function<void(QPainter&)>;

    void SetProperties();
    void Initialize();
    void CopyProperties(const LMyFFTDrawHpLp6dB& source);
    // The plot page: a full redraw (only marked while coalescing), drawing over it, building it.
    bool WillRedrawPlot() const { return m_autoRedraw && !isHidden(); }
    void BeforeChange(bool plotRedrawFollows);
    void RequestPlotRedraw();
    void DrawOverPlot(PlotOp op);
    void BuildPlotPage();
    void RenderPlotBase(QPainter& p) const;
    static void DrawCurve(QPainter& p, const PlotCurve& curve, const CurveScale& scale, TColor background,
                          int pointSize, CurveXPixels* memo = nullptr);
    void FitFrontPage();
    void CopyToFront(PanelPage page);
    void FillPage(PanelPage page);
    void SetPageRect(PanelPage page, const PageRect& rect);
    void RangeChanged(double& field, double v);
    void AfterShowChange();
    void AfterFontChange(bool redrawAll);
    Overlays OverlaySnapshot();
    // BlockPaint, LinePaint, TextPaint and CuveDisplayPaint into the plot page.
    void PaintOverlaysIntoPlot();
    void EnsureFillPaths();
    static void PaintOverlays(QPainter& p, const Overlays& ov);
    static void PaintMarker(QPainter& p, const Marker& m, int index, int penWidth, TColor background,
                            int textSize);
    static void PaintParam(QPainter& p, const CurveScale& scale, const ParamText& param, int textSize);
    static void PaintText(QPainter& p, const TextOverlay& text);
    static void PaintLine(QPainter& p, const MarkerLine& line, const CurveScale& scale, int panelHeight,
                          bool dotted);
    void PlaceMarker(int index);
    QString DecodeText(const std::string& bytes) const;

    // Properties.
    TColor m_color = 0;
    bool m_autoRedraw = true;
    TColor m_axisColor = 0;
    TColor m_gridColor = 0;
    bool m_xAutoScale = true;
    bool m_yAutoScale = true;
    double m_yLabelScale = 1.0;
    int m_pointSize = 2;
    LabelNumberFormat m_xNumber;
    LabelNumberFormat m_yNumber;
    PanelParts m_parts;
    AxisSettings m_axis;
    CurveScale m_scale;
    std::string m_xTitle;
    std::string m_yTitle;
    std::string m_plotTitle;
    std::string m_yLabel;
    PanelFont m_plotTitleFont;
    PanelFont m_axisTitleFont;
    PanelFont m_axisLabelFont;
    PanelFont m_mouseCoordFont;

    CurveList m_curves;
    std::array<Page, PanelPageCount> m_pages;
    QImage m_front;
    int m_laidOutWidth = 0;
    int m_laidOutHeight = 0;
    Overlays m_ov;
    std::array<double, kFillPoints> m_fillCurve{};
    bool m_fillPathsValid = false;
    int m_lineSize = 0;

    bool m_plotStale = false;
    std::vector<PlotOp> m_pendingOps;
    int m_plotBuilds = 0;
    bool m_paintPending = true;
    bool m_inPaintEvent = false;
    bool m_hasXLabelKey = false;
    bool m_hasYLabelKey = false;
    XLabelKey m_xLabelKey;
    YLabelKey m_yLabelKey;
    std::vector<AxisLabel> m_xLabels;
    std::vector<AxisLabel> m_yLabels;

    ChangeHandler m_onChange;
    MouseHandler m_onMouseDown;
    MouseHandler m_onMouseMove;
    MouseHandler m_onMouseUp;
};
