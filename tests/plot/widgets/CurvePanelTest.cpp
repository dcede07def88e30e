#include "controls/FontFace.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr int kPoints = 4096;

// A panel set up as the main window's: fixed ranges on the 96 kHz scale, laid out and painted. It
// sits on a form as the real ones do (a window of its own would count as hidden until shown).
struct Panel : ::testing::Test {
    Panel() : panel(&form) {
        panel.SetXAutoScale(false);
        panel.SetYAutoScale(false);
        panel.SetXMax(3840.0);
        panel.SetXMin(966.0);
        panel.SetSampleRate(TSampleRate::n96000);
        panel.resize(1070, 255);
        panel.Paint();
    }

    // The front page's pixel at plot value (x, y).
    QColor At(double x, double y) const {
        const PageRect plot = panel.GetPageRect(PlotPage);
        return panel.GetFrontPage().pixelColor(plot.left + PixelOf(panel.ScreenX(x)),
                                               plot.top + PixelOf(panel.ScreenY(y)));
    }

    static std::vector<double> Flat(double level) { return std::vector<double>(kPoints, level); }

    QWidget form;
    LMyFFTDrawHpLp6dB panel;
};

TEST(CurvePanelTest, NoPlotAreaBeforeTheFirstPaint) {
    QWidget form;
    LMyFFTDrawHpLp6dB panel(&form);
    EXPECT_EQ(panel.GetPlotWidth(), 0);
    EXPECT_EQ(panel.GetPlotHeight(), 0);
    panel.Paint();
    EXPECT_GT(panel.GetPlotWidth(), 0);
    // The plot area starts 10 pixels down and ends 10 pixels left of the right edge.
    EXPECT_EQ(panel.GetPageRect(PlotPage).top, 10);
    EXPECT_EQ(panel.GetPageRect(PlotPage).right, 490);
}

TEST_F(Panel, SettersClampTheirValues) {
    struct Case {
        const char* what;
        void (LMyFFTDrawHpLp6dB::*set)(int);
        int (LMyFFTDrawHpLp6dB::*get)() const;
        int value;
        int stored;
    };
    using P = LMyFFTDrawHpLp6dB;
    const Case cases[] = {
        {"tick across, too long", &P::SetHorzTickLength, &P::GetHorzTickLength, 5000, 1070},
        {"tick across, negative", &P::SetHorzTickLength, &P::GetHorzTickLength, -3, 0},
        {"tick up, negative", &P::SetVertTickLength, &P::GetVertTickLength, -4, 0},
        {"tick up, too long", &P::SetVertTickLength, &P::GetVertTickLength, 900, 255},
        {"point size 0", &P::SetPointSize, &P::GetPointSize, 0, 1},
        {"point size 25", &P::SetPointSize, &P::GetPointSize, 25, 10},
        {"point size 7", &P::SetPointSize, &P::GetPointSize, 7, 7},
        {"grid rows -1", &P::SetNumHorzGrid, &P::GetNumHorzGrid, -1, 0},
        {"grid per decade -5", &P::SetNumVertGrid, &P::GetNumVertGrid, -5, 0},
        {"grid rows 7", &P::SetNumHorzGrid, &P::GetNumHorzGrid, 7, 7},
    };
    for (const Case& c : cases) {
        (panel.*c.set)(c.value);
        EXPECT_EQ((panel.*c.get)(), c.stored) << c.what;
    }
    // An empty range is widened; a range value that is no number is not taken.
    panel.SetYMax(-18.0);
    EXPECT_EQ(panel.GetYMax(), -17.0);
    panel.SetYMax(18.0);
    panel.SetYMin(std::numeric_limits<double>::quiet_NaN());
    panel.SetXMax(std::numeric_limits<double>::infinity());
    EXPECT_EQ(panel.GetYMin(), -18.0);
    EXPECT_EQ(panel.GetXMax(), 3840.0);
    // Label settings lay the panel out again and leave the labels shown.
    panel.SetXLabelPrecision(6);
    EXPECT_TRUE(panel.GetShowXLabel());
}

TEST_F(Panel, ReplacingACurveKeepsItsColourAndPlace) {
    const std::vector<double> low = Flat(-6.0);
    const std::vector<double> high = Flat(6.0);
    EXPECT_FALSE(panel.FFTDraw(low.data(), kPoints, 33, colors::clRed, PlotStyleLine));
    EXPECT_FALSE(panel.FFTDraw(low.data(), kPoints, 39, colors::clLime, PlotStyleLine));
    EXPECT_TRUE(panel.FFTDraw(high.data(), kPoints, 33, colors::clBlue, PlotStyleSquares));
    TColor colour = 0;
    int style = -1;
    ASSERT_TRUE(panel.GetPlotColor(colour, 33));
    ASSERT_TRUE(panel.GetPlotStyle(style, 33));
    EXPECT_EQ(colour, colors::clRed);
    EXPECT_EQ(style, PlotStyleLine);
    ASSERT_EQ(panel.Curves().Size(), 2);
    EXPECT_EQ(panel.Curves()[1].id, 33); // still the older one, drawn last, on top
    std::vector<double> y(kPoints);
    ASSERT_TRUE(panel.GetPlotY(y.data(), 33));
    EXPECT_EQ(y[100], 6.0);
    EXPECT_FALSE(panel.RemovePlot(12));
    EXPECT_TRUE(panel.RemovePlot(39));

    panel.UpdateCurvePage();
    EXPECT_EQ(At(2000.0, 6.0), QColor(Qt::red));
}

TEST(CurvePanelTest, XLabelCountFollowsTheWidth) {
    for (const auto& [width, count] : {std::pair{799, 4}, {800, 10}, {1070, 10}, {530, 4}}) {
        QWidget form;
        LMyFFTDrawHpLp6dB panel(&form);
        panel.SetXAutoScale(false);
        panel.SetXMax(3840.0);
        panel.SetXMin(966.0);
        panel.SetSampleRate(TSampleRate::n96000);
        panel.resize(width, 255);
        panel.Paint();
        EXPECT_EQ(panel.GetXLabels().size(), static_cast<size_t>(count)) << width;
        EXPECT_EQ(panel.GetXLabels()[2].text, "1KHz") << width;
    }
}

TEST_F(Panel, YLabelsOfTheMagnitudeAndPhaseViews) {
    const auto texts = [this] {
        std::vector<std::string> out;
        for (const AxisLabel& l : panel.GetYLabels()) {
            out.push_back(l.text);
        }
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"+18dB", "-18dB", "-12dB", "-6dB", "0dB", "+6dB", "+12dB"}));
    // The phase view as the curve editors set it: the degree sign arrives as two code page 950
    // bytes and must read as a degree sign in every interface language.
    panel.SetNumHorzGrid(7);
    panel.SetYLabel("\xA2\x58");
    panel.SetYLabelScale(10.0);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"+180\u00B0", "-180\u00B0", "-90\u00B0", "0\u00B0", "+90\u00B0"}));
    // The top label sits at the top of the column, right-aligned 2 pixels off the plot area.
    const QImage& column = panel.GetPage(YLabelPage);
    EXPECT_EQ(panel.GetYLabels()[0].top, 0);
    bool written = false;
    for (int y = 0; y < 14 && !written; ++y) {
        written = column.pixelColor(column.width() - 4, y) != QColor(Qt::black);
    }
    EXPECT_TRUE(written);
}

TEST_F(Panel, GridLinesAndAxisOnTheScreen) {
    panel.UpdateCurvePage();
    const QColor grid(0, 72, 0);
    const QColor axis(0, 140, 0);
    // A grid row at -15 dB, the axis row at 0 dB, the decade column at 1 kHz, nothing between.
    EXPECT_EQ(At(1300.0, -15.0), grid);
    EXPECT_EQ(At(1300.0, 0.0), axis);
    EXPECT_EQ(At(4096.0 * 3 / std::log10(48000.0), 10.5), axis);
    EXPECT_EQ(At(1300.0, 10.5), QColor(Qt::black));
    // The 10 pixels right of the plot area show the background.
    EXPECT_EQ(panel.GetFrontPage().pixelColor(1065, 100), QColor(Qt::black));
}

TEST_F(Panel, SelectedBandFillTintsBetweenItsCurveAndZero) {
    // A bump of +6 dB between grid points 2000 and 2400.
    std::vector<double> bump(kPoints, 0.0);
    for (int i = 2000; i <= 2400; ++i) {
        bump[static_cast<size_t>(i)] = 6.0;
    }
    panel.UpdateCurvePage();
    const QColor inside = At(2200.0, 4.5);
    const QColor above = At(2200.0, 7.5);
    const QColor outside = At(1500.0, 1.5);
    panel.DrawParam(0, 6.0, 2200.0, 1200.0f, 1.0, colors::clYellow);
    panel.DrawCurveFill(0, bump.data(), kPoints);
    panel.SetCurveDisplay(true);
    panel.UpdateCurvePage();
    const QColor tinted = At(2200.0, 4.5);
    EXPECT_GT(tinted.red(), inside.red());
    EXPECT_EQ(tinted.red(), tinted.blue()); // grey
    EXPECT_EQ(At(2200.0, 7.5), above);
    EXPECT_EQ(At(1500.0, 1.5), outside);

    // Off again: the tint goes with the next redraw of the plot area.
    panel.SetCurveDisplay(false);
    panel.DrawAllPlots();
    panel.UpdateCurvePage();
    EXPECT_EQ(At(2200.0, 4.5), inside);
}

TEST_F(Panel, MarkersFollowTheirBandsAndStayWhereTheyWerePlaced) {
    panel.DrawBlock(0.0, 2624.94, colors::clRed, 31, false, BlockHighPass);
    const QPoint pos = panel.GetBlockPos(31);
    EXPECT_EQ(pos, QPoint(PixelOf(panel.ScreenX(2624.94)), PixelOf(panel.ScreenY(0.0))));
    // A marker never placed sits at grid point 0 after the layout, left of the plot area.
    EXPECT_LT(panel.GetBlockPos(3).x(), 0);
    panel.resize(800, 255);
    panel.Paint();
    EXPECT_EQ(panel.GetBlockPos(31).x(), PixelOf(panel.ScreenX(2624.94)));
    EXPECT_NE(panel.GetBlockPos(31), pos);
}

TEST_F(Panel, RedrawsNobodySeesAreNotBuilt) {
    const std::vector<double> y = Flat(3.0);
    const int before = panel.GetPlotBuildCount();
    for (int k = 0; k < 20; ++k) {
        panel.FFTDraw(y.data(), kPoints, 33, colors::clRed, PlotStyleLine);
        panel.DrawBlock(3.0, 2000.0 + k, colors::clLime, 0, false, BlockCircle);
    }
    EXPECT_EQ(panel.GetPlotBuildCount(), before);
    panel.UpdateCurvePage();
    EXPECT_EQ(panel.GetPlotBuildCount(), before + 1);
    // What the screen shows is the finished page.
    const PageRect r = panel.GetPageRect(PlotPage);
    EXPECT_EQ(panel.GetFrontPage().copy(r.left, r.top, r.Width(), r.Height()), panel.GetPage(PlotPage));
    // With AutoRedraw off, a change of the range first builds the redraw asked for earlier.
    panel.FFTDraw(y.data(), kPoints, 34, colors::clBlue, PlotStyleLine);
    panel.SetAutoRedraw(false);
    const int built = panel.GetPlotBuildCount();
    panel.SetYMax(30.0);
    EXPECT_EQ(panel.GetPlotBuildCount(), built + 1);
    // The copy then shows the curves on the old range: the new one shows from the next redraw.
    panel.UpdateCurvePage();
    EXPECT_EQ(panel.GetPlotBuildCount(), built + 1);
    const int row = r.top + PixelOf(r.Height() - r.Height() * (3.0 + 18.0) / 36.0);
    const int column = r.left + r.Width() / 2;
    EXPECT_TRUE(panel.GetFrontPage().pixelColor(column, row) == QColor(Qt::red) ||
                panel.GetFrontPage().pixelColor(column, row) == QColor(Qt::blue));
}

TEST_F(Panel, ValuesWithoutAPixelAreSkipped) {
    std::vector<double> y = Flat(6.0);
    y[2000] = std::numeric_limits<double>::quiet_NaN();
    y[2001] = std::numeric_limits<double>::infinity();
    y[2002] = 1e300;
    y[2003] = -std::numeric_limits<double>::infinity();
    panel.FFTDraw(y.data(), kPoints, 33, colors::clRed, PlotStyleLine);
    panel.DrawBlock(std::numeric_limits<double>::quiet_NaN(), 1e300, colors::clRed, 5, false, BlockCircle);
    panel.UpdateCurvePage();
    EXPECT_EQ(At(1500.0, 6.0), QColor(Qt::red));
    EXPECT_EQ(At(3000.0, 6.0), QColor(Qt::red));
}

TEST(CurvePanelTest, APanelLowerThanItsTopMarginStillLaysOut) {
    for (int height : {9, 5, 0}) {
        LMyFFTDrawHpLp6dB panel;
        panel.resize(400, height);
        panel.Paint(); // ends
        EXPECT_FALSE(panel.GetShowXLabel()) << height;
        EXPECT_EQ(panel.GetPlotHeight(), 0) << height;
    }
}

TEST(CurvePanelTest, CopyDrawsTheCurvesInReverseOrder) {
    QWidget parent;
    LMyFFTDrawHpLp6dB source(&parent);
    const std::vector<double> y(16, 1.0);
    source.FFTDraw(y.data(), 16, 1, colors::clRed, PlotStyleLine);
    source.FFTDraw(y.data(), 16, 2, colors::clLime, PlotStyleLine);
    source.SetNumHorzGrid(5);
    const LMyFFTDrawHpLp6dB copy(source);
    EXPECT_EQ(copy.parentWidget(), &parent);
    ASSERT_EQ(copy.Curves().Size(), 2);
    EXPECT_EQ(copy.Curves()[0].id, 1);
    EXPECT_EQ(copy.Curves()[1].id, 2);
    EXPECT_EQ(copy.GetNumHorzGrid(), 5);
}

} // namespace

namespace {

// The free text in a face the machine lacks is drawn in the closest installed face: exactly as in
// that face by its own name, not in the panel's own face.
TEST_F(Panel, AFreeTextInAMissingFaceTakesTheClosestInstalledFace) {
    const auto drawn = [this](const QString& face) {
        panel.DrawTextA(panel.width() / 3, panel.height() / 4, 60, 0xFFFFFF, face.toStdString(), "BYPASS");
        panel.Paint(); // a whole new picture: the text drawn at once stays until the next redraw
        panel.UpdateCurvePage();
        return panel.GetFrontPage().copy();
    };
    const QImage asked = drawn(QStringLiteral("Times New Roman"));
    EXPECT_EQ(asked, drawn(ClosestFaceFamily(QStringLiteral("Times New Roman"))));
    if (ClosestFaceFamily(QStringLiteral("Times New Roman")) != CurvePanelFontFamily()) {
        EXPECT_NE(asked, drawn(CurvePanelFontFamily()));
    }
}

} // namespace
