/*
 * Tests the drawing arithmetic of a curve panel. This covers the CurveScale map from values to
 * screen columns and rows in linear and log form, its range repairs, its autoscale over a
 * CurveList, and rounding to whole pixels. It also covers the CurveList order and replacement
 * rules, label number formatting, the layout of the panel's pages from text sizes, and the axis
 * labels, grid lines, ticks and fill outline built from a scale. The helpers at the top give the
 * main window's panels: x over grid points 966 to 3840, y from -18 at the bottom row to +18 at the
 * top, and text 6 pixels per character.
 */
#include "plot/CurveList.h"
#include "plot/CurveScale.h"
#include "plot/LabelFormat.h"
#include "plot/PanelAxes.h"
#include "plot/PanelLayout.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Readable failures: gtest finds this beside AxisLabel.
void PrintTo(const AxisLabel& l, std::ostream* os);
void PrintTo(const AxisLabel& l, std::ostream* os) {
    *os << '"' << l.text << "\" at " << l.left << ',' << l.top;
}

namespace {

// The scale of the main window's panels on a plot area of w x h.
CurveScale PanelScale(int w, int h) {
    // Grid point 966 is about 12.7 Hz and 3840 about 24.5 kHz. The y range keeps its default,
    // which ScreenY shows to be -18 to +18.
    CurveScale s;
    s.xMin = 966.0;
    s.xMax = 3840.0;
    s.width = w;
    s.height = h;
    return s;
}

// Sets 96 kHz, the rate the curve grid's angles are built for; every other setting keeps its
// default.
AxisSettings PanelAxes() {
    AxisSettings a;
    a.sampleRate = TSampleRate::n96000;
    return a;
}

// Every character 6 pixels wide.
int FixedWidth(const std::string& text) {
    // Counts bytes, so a multi-byte character such as the degree sign counts twice; the Y label
    // test uses its own counter for that reason.
    return 6 * static_cast<int>(text.size());
}

TEST(CurveScaleTest, LinearMapping) {
    const CurveScale s = PanelScale(1000, 200);
    struct Case {
        double x;
        double column;
    };
    const Case xs[] = {
        {966.0, 0.0}, {3840.0, 1000.0}, {1138.38, 1000.0 * (1138.38 - 966) / 2874}, {0.0, -336.116}};
    for (const Case& c : xs) {
        EXPECT_NEAR(s.ScreenX(c.x), c.column, 1e-3) << c.x;
    }
    // PixelOf truncates, so 59.98 becomes 59.
    EXPECT_EQ(PixelOf(s.ScreenX(1138.38)), 59); // 20 Hz
    struct YCase {
        double y;
        double row;
    };
    // Row = height * (18 - y) / 36, so 9 dB is row 50 and 36 dB falls 100 rows above the top.
    const YCase ys[] = {{18.0, 0.0}, {-18.0, 200.0}, {0.0, 100.0}, {9.0, 50.0}, {36.0, -100.0}};
    for (const YCase& c : ys) {
        EXPECT_DOUBLE_EQ(s.ScreenY(c.y), c.row) << c.y;
    }
}

TEST(CurveScaleTest, LogMapping) {
    CurveScale s;
    s.width = 300;
    s.height = 300;
    s.xFormat = TMyAxisFormat::Log;
    s.yFormat = TMyAxisFormat::Log;
    s.xMin = 10.0;
    s.xMax = 10000.0;
    s.yMin = 1.0;
    s.yMax = 1000.0;
    // Each axis spans three decades over 300 pixels, which is 100 pixels per decade once
    // CalculateLogMaxMin has run.
    s.CalculateLogMaxMin();
    struct Case {
        double v;
        double column;
        double row;
    };
    // For values not above 0: x reads log(1), one decade left of column 0, and y reads log(0.1),
    // one decade below row 300.
    const Case cases[] = {
        {10.0, 0.0, 200.0},       {100.0, 100.0, 100.0}, {1000.0, 200.0, 0.0},
        {10000.0, 300.0, -100.0}, {0.0, -100.0, 400.0}, // not above 0: log of Min * 0.1
        {-5.0, -100.0, 400.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(s.ScreenX(c.v), c.column, 1e-9) << c.v;
        EXPECT_NEAR(s.ScreenY(c.v), c.row, 1e-9) << c.v;
    }
}

TEST(CurveScaleTest, RangeRepairs) {
    struct Case {
        const char* what;
        TMyAxisFormat format;
        double min, max;
        double wantMin, wantMax;
    };
    const Case cases[] = {
        {"empty linear", TMyAxisFormat::Linear, -18, -18, -18, -17},
        {"empty log", TMyAxisFormat::Log, 2, 2, 2, 20},
        {"log max not positive", TMyAxisFormat::Log, -5, -1, 0.1, 10}, // y: Min = Max * 0.01
        {"log min not positive", TMyAxisFormat::Log, 0, 50, 0.5, 50},
    };
    for (const Case& c : cases) {
        CurveScale s;
        s.yFormat = c.format;
        s.yMin = c.min;
        s.yMax = c.max;
        // CompareMaxMin runs first, so an empty linear range grows to min + 1 and an empty log
        // range to min * 10 before the log repair looks at it.
        s.CompareMaxMin();
        s.CalculateLogMaxMin();
        EXPECT_DOUBLE_EQ(s.yMin, c.wantMin) << c.what;
        EXPECT_DOUBLE_EQ(s.yMax, c.wantMax) << c.what;
    }
    // x takes 0.1 where y takes 0.01.
    CurveScale s;
    // Here both bounds are -1. Max becomes 10 as it does for y, and Min then becomes 10 * 0.1 = 1.
    s.xFormat = TMyAxisFormat::Log;
    s.xMin = -1;
    s.xMax = -1;
    s.CalculateLogMaxMin();
    EXPECT_DOUBLE_EQ(s.xMax, 10.0);
    EXPECT_DOUBLE_EQ(s.xMin, 1.0);
}

TEST(CurveScaleTest, Autoscale) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> curves;
        double wantMin, wantMax;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A flat curve widens to min + 1 like an empty range. A list with no finite value at all keeps
    // the default -1 to 1.
    const Case cases[] = {
        {"no curve", {}, -1, 1},
        {"one flat curve", {{3, 3, 3}}, 3, 4},
        {"two curves", {{1, 5, 2}, {-4, 0}}, -4, 5},
        {"non-finite values are left out", {{nan, 2, inf, -inf, 7}}, 2, 7},
        {"only non-finite values", {{nan, inf}}, -1, 1},
    };
    for (const Case& c : cases) {
        CurveList list;
        int id = 0;
        for (const std::vector<double>& y : c.curves) {
            // Each curve gets a fresh id so none replaces another; the same array is passed for
            // both data arguments.
            list.AddOrReplace(y.data(), y.data(), static_cast<int>(y.size()), id++, 0, 0);
        }
        CurveScale s;
        s.FindYMaxMin(list);
        EXPECT_DOUBLE_EQ(s.yMin, c.wantMin) << c.what;
        EXPECT_DOUBLE_EQ(s.yMax, c.wantMax) << c.what;
    }
}

TEST(CurveScaleTest, PixelsOfAnyValue) {
    struct Case {
        double v;
        bool ok;
        int pixel;
    };
    // ToPixel truncates toward zero and clamps finite values to plus or minus kPixelLimit,
    // including 3e9, which is past the range of a 32-bit int. NaN and infinity report false with
    // pixel 0.
    const Case cases[] = {
        {12.9, true, 12},
        {-12.9, true, -12}, // toward zero
        {1e300, true, kPixelLimit},
        {-1e300, true, -kPixelLimit},
        {3e9, true, kPixelLimit},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        int pixel = 0;
        EXPECT_EQ(ToPixel(c.v, pixel), c.ok) << c.v;
        EXPECT_EQ(pixel, c.pixel) << c.v;
    }
}

TEST(CurveListTest, ReplacingKeepsColourStyleAndPlace) {
    CurveList list;
    const double a[] = {1, 2};
    const double b[] = {5, 6, 7};
    // Adding an unknown id returns false and puts the curve in front of the list.
    EXPECT_FALSE(list.AddOrReplace(a, a, 2, 33, 0x0000FF, 0));
    EXPECT_FALSE(list.AddOrReplace(a, a, 2, 7, 0x00FF00, 0));
    EXPECT_FALSE(list.AddOrReplace(a, a, 2, 9, 0xFF0000, 0));
    // Newest first: 9, 7, 33.
    EXPECT_TRUE(list.AddOrReplace(b, b, 3, 7, 0xFFFFFF, 3));
    ASSERT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0].id, 9);
    EXPECT_EQ(list[1].id, 7);
    EXPECT_EQ(list[2].id, 33);
    EXPECT_EQ(list[1].colour, 0x00FF00u);
    EXPECT_EQ(list[1].style, 0);
    EXPECT_EQ(list[1].y, (std::vector<double>{5, 6, 7}));

    // Removing and adding again puts the curve in front (drawn first, so under the others).
    EXPECT_TRUE(list.Remove(33));
    EXPECT_FALSE(list.Remove(33));
    EXPECT_FALSE(list.AddOrReplace(a, a, 2, 33, 0x123456, 0));
    EXPECT_EQ(list[0].id, 33);
    EXPECT_EQ(list[0].colour, 0x123456u);

    // After 33 is added again the order is 33, 9, 7, and the reversed copy reads 7, 9, 33.
    const CurveList copy = list.ReversedCopy();
    ASSERT_EQ(copy.Size(), 3);
    EXPECT_EQ(copy[0].id, 7);
    EXPECT_EQ(copy[2].id, 33);
}

TEST(LabelFormatTest, Table) {
    struct Case {
        double v;
        TStringFloatFormat f;
        int precision, digits;
        const char* text;
    };
    using enum TStringFloatFormat;
    // General format switches to exponent text by size, so 0.00001 stays plain but 0.000001 does
    // not. Precision 4 rounds 49.99999996 to 50 and 12346 to 1.235E0004. Exponents take four
    // digits, and negative zero prints as 0.
    const Case cases[] = {
        {18, sffGeneral, 5, 4, "18"},
        {-18, sffGeneral, 5, 4, "-18"},
        {0, sffGeneral, 5, 4, "0"},
        {-0.0, sffGeneral, 5, 4, "0"},
        {180, sffGeneral, 5, 4, "180"},
        {49.99999996, sffGeneral, 4, 4, "50"},
        {19.99999, sffGeneral, 4, 4, "20"},
        {1.5, sffGeneral, 4, 4, "1.5"},
        {0.001, sffGeneral, 4, 4, "0.001"},
        {0.00001, sffGeneral, 4, 4, "0.00001"},
        {0.000001, sffGeneral, 4, 4, "1E-0006"},
        {12346, sffGeneral, 4, 4, "1.235E0004"},
        {1234, sffGeneral, 4, 0, "1234"},
        {3.14159265e20, sffGeneral, 5, 4, "3.1416E0020"},
        {3.14159265e-100, sffGeneral, 5, 4, "3.1416E-0100"},
        {1.5, sffExponent, 4, 2, "1.500E+00"},
        {1.5, sffFixed, 4, 2, "1.50"},
        {1234567.0, sffNumber, 10, 1, "1,234,567.0"},
        {std::numeric_limits<double>::quiet_NaN(), sffGeneral, 4, 4, "NAN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.v, c.f, c.precision, c.digits), c.text) << c.v;
    }
}

// Text sizes chosen by the test.
class FakeMetrics : public PanelTextMetrics {
public:
    int XLabelHeight() const override { return 14; }
    int XTitleHeight() const override { return 10; }
    int YLabelWidth() const override { return 56; }
    int YTitleHeight() const override { return 8; }
    int PlotTitleHeight() const override { return 12; }
    int CoordTextWidth() const override { return 70; }
    int CoordTextHeight() const override { return 14; }
};

TEST(PanelLayoutTest, PanelsOfTheMainWindow) {
    PanelParts parts;
    PageRects rects{};
    LayOutPanel(1070, 255, parts, FakeMetrics(), rects);
    // bottom = trunc(255 - 1.2 * 14) = 238, left = 56 + 4 - 30 = 30.
    EXPECT_EQ(rects[PlotPage], (PageRect{30, 10, 1060, 238}));
    EXPECT_EQ(rects[XLabelPage], (PageRect{30, 238, 1060, 255}));
    EXPECT_EQ(rects[YLabelPage], (PageRect{0, 10, 30, 255}));
    // The right margin is 10 pixels wide, so the plot ends at 1060.
    EXPECT_EQ(rects[MarginPage], (PageRect{1060, 0, 1070, 255}));
    EXPECT_EQ(rects[PlotTitlePage], (PageRect{0, 0, 1060, 10}));
    // The coordinate readout is CoordTextWidth, 70 pixels, wide and ends 5 pixels inside the right
    // edge.
    EXPECT_EQ(rects[CoordPage], (PageRect{995, 14, 1065, 50}));
    // When everything fits, the parts come back unchanged.
    EXPECT_EQ(parts, PanelParts{});
}

TEST(PanelLayoutTest, PartsThatDoNotFit) {
    struct Case {
        const char* what;
        int width, height;
        bool xLabel, yLabel;
        PageRect plot;
    };
    // No layout produces this rectangle, so an untouched plot page can be recognised.
    const PageRect before{1, 2, 3, 4};
    const Case cases[] = {
        // top 10 > bottom 11 - 16: the X labels go, then the plot area reaches the bottom.
        {"low panel", 400, 20, false, true, {30, 10, 390, 20}},
        // top equals bottom: the pages keep what they had.
        {"top meets bottom", 400, 10, false, true, before},
        // Lower than the top margin with everything off already: the layout stops.
        {"lower than 10 pixels", 400, 9, false, true, before},
        {"no height", 400, 0, false, true, before},
        // left 30 > width 20: the Y labels go.
        {"narrow panel", 20, 100, true, false, {-30, 24, 10, 83}},
    };
    for (const Case& c : cases) {
        PanelParts parts;
        parts.showPlotTitle = true;
        PageRects rects{};
        rects[PlotPage] = before;
        LayOutPanel(c.width, c.height, parts, FakeMetrics(), rects);
        EXPECT_EQ(parts.showXLabel, c.xLabel) << c.what;
        EXPECT_EQ(parts.showYLabel, c.yLabel) << c.what;
        EXPECT_EQ(rects[PlotPage], c.plot) << c.what;
    }
}

TEST(PanelAxesTest, XLabelCountsFollowThePanelWidth) {
    const CurveScale s = PanelScale(1000, 200);
    const LabelNumberFormat number{TStringFloatFormat::sffGeneral, 4, 4};
    struct Case {
        int width;
        std::vector<std::string> texts;
    };
    // Below 800 pixels only the decade labels appear. From 800 the 2x and 5x labels follow them,
    // including 20 kHz but not 50 kHz, which lies past the top of the range.
    const Case cases[] = {
        {799, {"20Hz", "100Hz", "1KHz", "10KHz"}},
        {800, {"20Hz", "100Hz", "1KHz", "10KHz", "20KHz", "50Hz", "200Hz", "500Hz", "2KHz", "5KHz"}},
    };
    for (const Case& c : cases) {
        // The width argument, not the scale's own width, decides how many labels are drawn.
        const std::vector<AxisLabel> labels = XAxisLabels(c.width, s, PanelAxes(), number, FixedWidth);
        std::vector<std::string> texts;
        for (const AxisLabel& l : labels) {
            texts.push_back(l.text);
            // Every X label sits one pixel below the top of its page.
            EXPECT_EQ(l.top, 1);
        }
        EXPECT_EQ(texts, c.texts) << c.width;
    }
    // 1 kHz lies at grid point 2624.94; its label is centred there.
    const std::vector<AxisLabel> labels = XAxisLabels(800, s, PanelAxes(), number, FixedWidth);
    // A 4-character label is 24 pixels wide. Its left edge is therefore the column of 1 kHz, about
    // 577.2, less 12, truncated to 565.
    EXPECT_EQ(labels[2].left, static_cast<int>(1000.0 * (2624.94 - 966) / 2874 - 12));
}

TEST(PanelAxesTest, YLabelsOfBothViews) {
    const LabelNumberFormat number{TStringFloatFormat::sffGeneral, 5, 4};
    struct Case {
        const char* view;
        int grid;
        double labelScale;
        std::string unit;
        std::vector<AxisLabel> labels;
    };
    // Plot area 200 high, column 50 wide, text height 14, 6 pixels per character.
    const Case cases[] = {
        {"magnitude",
         11,
         1.0,
         "dB",
         {{"+18dB", 18, 0},
          {"-18dB", 18, 186},
          {"-12dB", 18, 159}, // centred on the row of -12 (166.67 - 7)
          {"-6dB", 24, 126},
          {"0dB", 30, 93},
          {"+6dB", 24, 59},
          {"+12dB", 18, 26}}},
        {"phase",
         7,
         10.0,
         "\u00B0",
         {{"+180\u00B0", 18, 0},
          {"-180\u00B0", 18, 186},
          {"-90\u00B0", 24, 143},
          {"0\u00B0", 36, 93},
          {"+90\u00B0", 24, 43}}},
    };
    // Labels fall every 6 units, multiplied by labelScale. The magnitude view shows 6 dB steps,
    // and the phase view multiplies by 10, so 9 units read 90 degrees.
    for (const Case& c : cases) {
        AxisSettings axes = PanelAxes();
        axes.numHorzGrid = c.grid;
        const auto width = [](const std::string& text) {
            // Count characters, not UTF-8 bytes.
            int n = 0;
            for (unsigned char ch : text) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so
                // "+180°" counts as 5 characters.
                n += (ch & 0xC0) != 0x80 ? 1 : 0;
            }
            return 6 * n;
        };
        const std::vector<AxisLabel> labels =
            YAxisLabels(PanelScale(1000, 200), axes, number, c.labelScale, c.unit, 50, width, 14);
        // Labels are right-aligned 2 pixels inside the 50-pixel column: "+18dB" is 30 wide and
        // starts at 18. The top label is held at row 0 and the bottom one at 200 - 14. The rest
        // are centred on their rows, so -90° sits at 150 - 7 = 143.
        EXPECT_EQ(labels, c.labels) << c.view;
    }
}

TEST(PanelAxesTest, GridOfThePanels) {
    const CurveScale s = PanelScale(1000, 200);
    AxisSettings axes = PanelAxes();
    // Horizontal lines come first, from the lowest value up, and the vertical ones follow.
    const std::vector<AxisLine> lines = GridLines(s, axes);
    // 11 rows every 3 dB, then 140 columns.
    ASSERT_EQ(lines.size(), 11u + 140u);
    // The row of -15 dB is 100 + 15 * 200 / 36 = 183.3, truncated to 183.
    EXPECT_EQ(lines[0], (AxisLine{0, 183, 1000, 183, false})); // -15 dB
    EXPECT_EQ(lines[5], (AxisLine{0, 100, 1000, 100, false})); // 0 dB
    // 100 Hz (k = 2, m = 1) in the axis colour at grid point 1749.96.
    const int c100 = static_cast<int>(1000.0 * (4096 * 2 / std::log10(48000.0) - 966) / 2874);
    // 1749.96 maps to column (1749.96 - 966) / 2.874 = 272.8, truncated to 272; this is the
    // eleventh vertical line.
    EXPECT_EQ(lines[11 + 10], (AxisLine{c100, 0, c100, 200, true}));
    // Phase view: 7 rows every 4.5 units.
    axes.numHorzGrid = 7;
    const std::vector<AxisLine> phase = GridLines(s, axes);
    // With 7 rows the spacing is 4.5 units, so -13.5 lands on row 100 + 75 = 175.
    EXPECT_EQ(phase[0].y1, 175); // -13.5
    EXPECT_EQ(phase[6].y1, 25);  // 13.5
    // Ticks: none across with length 0; the vertical ones reach two rows up from the bottom edge.
    const std::vector<AxisLine> ticks = TickLines(s, axes);
    EXPECT_EQ(ticks[0], (AxisLine{0, 175, 0, 175, true}));
    EXPECT_EQ(ticks[7].y1, 200);
    EXPECT_EQ(ticks[7].y2, 198);
}

TEST(PanelAxesTest, FillOutlineClosesByLayoutAndGain) {
    const CurveScale s = PanelScale(2874, 360); // one pixel per grid point, 10 rows per unit
    // One column per x unit starting from 966, so x1 and x2 are the columns of x = 10 and x =
    // 20000.
    const int x1 = static_cast<int>(10.0 - 966);
    const int x2 = static_cast<int>(20000.0 - 966);
    struct Case {
        int layout;
        double gain;
        std::vector<FillOutline::Point> closing;
    };
    // Row 180 is 0 and the edges are rows 0 and 360. For layouts 1 and 2 the gain's sign picks
    // which edge the fill closes toward: +6 closes to the top and -6 to the bottom. Layout 5
    // closes along the bottom even at +6, and -1 gives no closing.
    const Case cases[] = {
        {0, 6.0, {{x1, 180}, {x2, 180}}},
        {1, 6.0, {{x2, 180}, {x1, 180}, {x1, 180}, {x1, 0}}},
        {1, -6.0, {{x2, 180}, {x1, 180}, {x1, 180}, {x1, 360}}},
        {2, 6.0, {{x2, 0}, {x2, 180}, {x2, 180}, {x1, 180}}},
        {2, -6.0, {{x2, 360}, {x2, 180}, {x2, 180}, {x1, 180}}},
        {5, 6.0, {{x2, 180}, {x2, 360}, {x2, 360}, {x1, 360}}},
        {-1, 6.0, {}},
    };
    const double values[] = {0.0, 6.0, std::numeric_limits<double>::quiet_NaN(), -6.0};
    for (const Case& c : cases) {
        // Each point's x is its index. The values 0, 6 and -6 at indexes 0, 1 and 3 give columns
        // -966, -965 and -963 and rows 180, 120 and 240.
        const FillOutline outline = MakeFillOutline(values, 4, s, c.layout, c.gain);
        EXPECT_EQ(outline.closing, c.closing) << c.layout << " " << c.gain;
        // The NaN point is left out.
        EXPECT_EQ(outline.curve, (std::vector<FillOutline::Point>{{-966, 180}, {-965, 120}, {-963, 240}}));
    }
}

} // namespace
