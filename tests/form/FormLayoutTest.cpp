// The proportional layout: the table of places and sizes for a window size, and its application.

#include "form/FormLayout.h"

#include "BuiltForm.h"
#include "controls/Controls.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = LayoutProperty;

// One expected value, looked up in the computed layout by control name and property.
struct Expect {
    const char* name;
    P property;
    // An empty value means the layout has no entry for that control and property, so the control
    // keeps whatever it had.
    std::optional<int> value; // nothing: the layout leaves that property alone
};

// One window size, with the layout's scroll choice, its extra height and the values it must hold.
struct SizeCase {
    QSize size;
    bool autoScroll;
    // Only the sizes whose height reaches the design height give dy here (180 at 900 and 0 at
    // 720); the ones below it give none.
    std::optional<int> extraHeight;
    std::vector<Expect> values;
};

// dx = Width - 1118, dy = Height - 720, u = dx / 3; every division truncates after the product.
const std::vector<SizeCase>& SizeCases() {
    // In the larger case rzgMain goes from 629 x 1112 to 809 x 1294, that is +dy and +dx, and
    // pbMatrix's width goes from 97 to 157, that is +u. pbLevelCompOut's top goes from 43 to 63
    // (+dy / 9 = 20) and its height from 185 to 345 (+(8 x dy) / 9 = 160); in the last case the
    // same rules give 43 + 0 and 185 + 7 = 192.
    static const std::vector<SizeCase> cases = {
        // The design size: every control takes its base value.
        {QSize(1118, 720), false, 0, {{"rzgMain", P::Height, 629},        {"rzgMain", P::Width, 1112},
                                      {"rzgFunction", P::Width, 1115},    {"rzbMenuLink", P::Left, 1040},
                                      {"rzgFftInA", P::Height, 284},      {"rzgParamOut3", P::Top, 292},
                                      {"rzgParamGain", P::Left, 20},      {"fftDrawOut6", P::Width, 1070},
                                      {"fftDrawGainOut", P::Left, 550},   {"pbLevelCompOut", P::Top, 43},
                                      {"pbLevelCompOut", P::Height, 185}, {"pbLevelLimitOut4", P::Top, 55},
                                      {"pbLimitCompOut2", P::Height, 22}, {"lbN60GateIn", P::Top, 222},
                                      {"lbClipCompOut", P::Top, 45},      {"imDelayInB", P::Top, 142},
                                      {"lbDelayLineInB", P::Top, 132},    {"lbDelayShowInB", P::Top, 148},
                                      {"imDelayOut6", P::Top, 188},       {"lbDelayShowOut6", P::Top, 194},
                                      {"lbDelayLineOut2", P::Width, 475}, {"plMatrixInB", P::Top, 190},
                                      {"plMatrixOut6", P::Top, 230},      {"plMatrixOut1", P::Left, 561},
                                      {"pbMatrix", P::Left, 465},         {"pbMatrix", P::Width, 97},
                                      {"pbMatrix", P::Top, 42},           {"lbMatrixDelayInA", P::Left, 362},
                                      {"lbMatrixMuteOut2", P::Left, 359}, {"spMatrixNameOut1", P::Left, 416},
                                      {"plLevelGateInB", P::Left, 1032},  {"plLevelLimitOut6", P::Left, 1020},
                                      {"ipGate", P::Width, 904},          {"imLeftDownBase", P::Top, 256},
                                      {"rzgPreset", P::Top, 626},         {"rzgPreset", P::Left, 10}}},
        // Larger in both: dx 182, dy 180, u 60.
        {QSize(1300, 900),
         false,
         180,
         {{"rzgMain", P::Height, 809},
          {"rzgMain", P::Width, 1294},
          {"rzbMenuLink", P::Left, 1222},
          {"rzgFftGeqInB", P::Height, 464},
          {"rzgParamInA", P::Top, 472},
          {"rzgParamInA", P::Left, 111},
          {"fftDrawInA", P::Width, 1252},
          {"fftDrawInA", P::Height, 435},
          {"fftDrawGainIn", P::Width, 621},
          {"fftDrawGainOut", P::Left, 641},
          {"rzgFftShowChOut", P::Left, 902},
          {"rzgFftShowChOut3", P::Left, 551},
          {"vrbEqShowAllOut2", P::Left, 1116},
          {"pbLevelCompOut", P::Height, 345},
          {"pbLevelCompOut", P::Top, 63},
          {"pbLimitLimitOut", P::Height, 42},
          {"lbN60CompOut1", P::Top, 402},
          {"lbLimitLimitOut", P::Top, 42},
          {"lbClipGateInB", P::Top, 56},
          {"imDelayInB", P::Top, 232},
          {"imDelayOut3", P::Top, 155},
          {"lbDelayLineOut3", P::Width, 566},
          {"plMatrixInB", P::Top, 280},
          {"plMatrixOut3", P::Top, 185},
          {"plMatrixOut1", P::Left, 682},
          {"plMatrixOut1", P::Width, 570},
          {"pbMatrix", P::Left, 525},
          {"pbMatrix", P::Width, 157},
          {"pbMatrix", P::Top, 62},
          {"pbMatrix", P::Height, 386},
          {"lbMatrixGeqInA", P::Left, 221},
          {"lbMatrixGeqInA", P::Width, 58},
          {"lbMatrixNameOut2", P::Left, 464},
          {"spMatrixNameOut2", P::Width, 65},
          {"lbMatrixPhaseOut4", P::Left, 266},
          {"plLevelGateInA", P::Left, 1161},
          {"ipComp", P::Width, 802},
          {"lbGateName", P::Width, 1038},
          {"imRightDownBase", P::Left, 1259},
          {"rzgPreset", P::Top, 806},
          {"rzgPreset", P::Left, 101}}},
        // Narrower than the design: the width scrolls and keeps its layout, the heights follow dy 180.
        {QSize(1117, 900),
         true,
         180,
         {{"rzgMain", P::Height, 809},
          {"rzgPreset", P::Top, 806},
          {"rzgMain", P::Width, {}},
          {"fftDrawInA", P::Width, {}},
          {"rzgPreset", P::Left, {}}}},
        // Lower than the design: the height scrolls and keeps its layout, the widths follow dx 182.
        {QSize(1300, 700),
         true,
         {},
         {{"rzgMain", P::Width, 1294},
          {"fftDrawInA", P::Width, 1252},
          {"rzgMain", P::Height, {}},
          {"rzgPreset", P::Top, {}}}},
        // Below the design in both: nothing is laid out, the page area scrolls.
        {QSize(900, 600), true, {}, {{"rzgMain", P::Width, {}}, {"rzgMain", P::Height, {}}}},
        // Truncating divisions: dx 5 gives u 1, so the routing input cells keep their base widths;
        // dy 8 gives dy / 9 = 0 and (8 x dy) / 9 = 7.
        {QSize(1123, 728),
         false,
         8,
         {{"lbMatrixGainInA", P::Width, 50},
          {"lbMatrixGainInA", P::Left, 77},
          {"pbLevelCompOut", P::Height, 192},
          {"pbLevelCompOut", P::Top, 43},
          {"pbLevelGateIn", P::Height, 215},
          {"plMatrixInA", P::Top, 72}}},
    };
    // Built on first use and kept for the whole run, so every test that calls it reads the same
    // table.
    return cases;
}

// For each size, the test compares the scroll choice, the extra height and every expected entry
// with what FindLayoutValue reports. An empty result stands for an entry the layout does not hold.
TEST(FormLayoutTable, PlacesAndSizesFollowTheWindowSize) {
    for (const SizeCase& c : SizeCases()) {
        // Names the failing size in each message, because one test covers all the cases.
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        const FormLayout layout = ComputeFormLayout(c.size);
        EXPECT_EQ(layout.autoScroll, c.autoScroll);
        EXPECT_EQ(layout.extraHeight, c.extraHeight);
        for (const Expect& e : c.values) {
            // The property is printed as its number, since LayoutProperty has no printer here.
            EXPECT_EQ(FindLayoutValue(layout, QString::fromLatin1(e.name), e.property), e.value)
                << e.name << " property " << static_cast<int>(e.property);
        }
    }
}

// Entries are applied in list order, so this checks that no Top or Height comes after the first
// Left or Width. It also checks that no control gets the same property twice.
TEST(FormLayoutTable, HeightsComeBeforeWidthsAndEachControlPropertyOnce) {
    const FormLayout layout = ComputeFormLayout(QSize(1300, 900));
    bool widths = false;
    std::set<std::pair<QString, int>> seen;
    for (const LayoutEntry& entry : layout.entries) {
        // Left and Width make up the width table; Top and Height make up the height table.
        const bool isWidthTable = entry.property == P::Left || entry.property == P::Width;
        EXPECT_FALSE(widths && !isWidthTable) << entry.name.toStdString() << " after the widths";
        widths = widths || isWidthTable;
        // Names are case-folded, so two entries whose names differ only in case count as a
        // duplicate.
        EXPECT_TRUE(seen.insert({entry.name.toCaseFolded(), static_cast<int>(entry.property)}).second)
            << entry.name.toStdString();
    }
    // Guards against a layout with no width entries, which would pass the order check without
    // testing it.
    EXPECT_TRUE(widths);
}

// Each test gets a freshly built form whose root sits inside a scroll area, so resizes in one test
// do not reach another.
class FormLayoutApplied : public testing::Test {
protected:
    // Looks a control up below the form's root by name and type; QWidget unless a type is given.
    template <class T = QWidget> T* Find(const char* name) {
        return FindControl<T>(m_form.root, QString::fromLatin1(name));
    }
    // Lays the form out for the given window size through its scroll area; the result holds both
    // the computed layout and how far it was applied.
    FormResize Resize(int width, int height) {
        return ResizeMainForm(*m_form.scroller, QSize(width, height));
    }

    BuiltForm m_form;
};

// This test runs in one order: stretch to 1300 x 900, shrink below the design in both directions,
// then return to a width below the base.
TEST_F(FormLayoutApplied, ALargerWindowStretchesAndASmallerOneScrollsKeepingTheLayout) {
    FormResize resize = Resize(1300, 900);
    // The missing name is printed because the layout stops at the first control it cannot find.
    ASSERT_TRUE(resize.outcome.completed) << resize.outcome.missing.toStdString();
    EXPECT_EQ(resize.layout.extraHeight, 180);
    EXPECT_EQ(m_form.scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m_form.scroller->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The root is 1116 x 673 at the design size and grows by dx 182 and dy 180.
    EXPECT_EQ(m_form.root->size(), QSize(1116 + 182, 673 + 180));
    EXPECT_EQ(Find("fftDrawInA")->size(), QSize(1252, 435));
    EXPECT_EQ(Find("rzgParamOut2")->pos(), QPoint(111, 472));
    EXPECT_EQ(Find("rzgPreset")->pos(), QPoint(101, 806));
    EXPECT_EQ(Find("lbMatrixNameOut2")->x(), 464);
    EXPECT_EQ(Find("lbMatrixNameOut2")->width(), 87);

    // Below the design in both directions nothing is laid out, so the root and the chart keep
    // their 1300 x 900 sizes and the area scrolls.
    resize = Resize(900, 600);
    EXPECT_TRUE(resize.outcome.completed);
    EXPECT_FALSE(resize.layout.extraHeight.has_value());
    EXPECT_EQ(m_form.scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(m_form.scroller->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(m_form.root->size(), QSize(1298, 853));
    EXPECT_EQ(Find("fftDrawInA")->size(), QSize(1252, 435));

    // Back to a width below the base: the heights follow, the widths stay those of 1300.
    resize = Resize(1117, 720);
    // Height 720 gives dy 0, so the heights go back to their base values (the chart's height 435 -
    // 180 = 255). The widths are left at those of 1300, so the root stays 1298 wide and needs
    // scrolling.
    EXPECT_EQ(resize.layout.extraHeight, 0);
    EXPECT_EQ(Find("fftDrawInA")->size(), QSize(1252, 255));
    EXPECT_EQ(m_form.root->size(), QSize(1298, 673));
    EXPECT_EQ(m_form.scroller->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// On the gate, compressor and limiter pages the chart grows with the width; the page's own meter
// keeps its place right of the chart and left of the channel meters, overlapping neither.
TEST_F(FormLayoutApplied, PageMetersStayBesideTheirGrowingCharts) {
    // Names the widgets of one dynamics page: the transfer chart, the page's own meter, the first
    // channel meter to its right, and the box whose height bounds the meter.
    struct Page {
        const char* chart;
        const char* pageMeter;
        const char* firstChannelMeter;
        const char* box;
    };
    const Page pages[] = {
        {"ipComp", "plLevelCompOut", "plLevelCompOut1", "rzgFftComp"},
        {"ipLimit", "plLevelLimitOut", "plLevelLimitOut1", "rzgFftLimit"},
        {"ipGate", "plLevelGateIn", "plLevelGateInA", "rzgFftGate"},
    };
    // Holds the gap each page shows at the first size, the design size; every later size must give
    // the same gap.
    std::optional<int> gaps[3];
    // 1300 x 700 scrolls vertically but still applies the widths, so it checks the gap at a width
    // the other sizes do not give.
    for (const QSize size : {QSize(1118, 720), QSize(1400, 900), QSize(1700, 1000), QSize(1300, 700)}) {
        ASSERT_TRUE(Resize(size.width(), size.height()).outcome.completed);
        for (std::size_t i = 0; i < 3; ++i) {
            const Page& p = pages[i];
            SCOPED_TRACE(testing::Message()
                         << p.pageMeter << " at " << size.width() << " x " << size.height());
            const QRect chart = Find(p.chart)->geometry();
            const QRect meter = Find(p.pageMeter)->geometry();
            const QRect next = Find(p.firstChannelMeter)->geometry();
            EXPECT_FALSE(chart.intersects(meter));
            EXPECT_FALSE(meter.intersects(next));
            EXPECT_LT(chart.right(), meter.left());
            EXPECT_LT(meter.right(), next.left());
            // The meter's bottom edge must lie within the box's height.
            EXPECT_LE(meter.bottom(), Find(p.box)->height());
            // The gap to the chart is the one of the design size, whatever the width.
            const int gap = meter.left() - chart.right();
            if (!gaps[i]) {
                gaps[i] = gap;
            }
            EXPECT_EQ(gap, *gaps[i]);
        }
    }
}

// Deleting one control makes the layout stop at its entry. Entries before it are applied, and
// entries after it are not.
TEST_F(FormLayoutApplied, AMissingControlEndsTheLayoutThere) {
    delete Find("plFftDelayIn"); // laid out right after the gain page
    const FormResize resize = Resize(1300, 900);
    EXPECT_FALSE(resize.outcome.completed);
    EXPECT_EQ(resize.outcome.missing, QStringLiteral("plFftDelayIn"));
    // The gain page chart is already at its 1300 x 900 height of 435.
    EXPECT_EQ(Find("fftDrawGainIn")->height(), 435); // before it: done
    // The compressor box stays at its base height of 284.
    EXPECT_EQ(Find("rzgFftComp")->height(), 284);    // after it: not done
    // Widths come after every height, so no width is applied and the chart keeps its base width of
    // 1070.
    EXPECT_EQ(Find("fftDrawInA")->width(), 1070);
    // The scroll policy is set for the size even though the layout did not finish.
    EXPECT_EQ(m_form.scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The marker's left follows the slider position along the delay line. Position 0 gives 40 and the
// full position 65280 gives 425; half of it, 32640, gives (40 + 425) / 2 = 232. At 1300 the line
// grows by 566 - 475 = 91, and so does the full-position marker, 425 + 91 = 516.
TEST_F(FormLayoutApplied, DelayMarkersFollowTheirSlidersAlongTheLine) {
    struct Case {
        int position;
        int width;
        int markerLeft;
    };
    // Line 475 at the design width, 566 at 1300.
    for (const Case& c :
         {Case{0, 1118, 40}, Case{65280, 1118, 425}, Case{32640, 1118, 232}, Case{65280, 1300, 516}}) {
        SCOPED_TRACE(c.position);
        // Sets the same position on one input and one output delay page, so both kinds of panel
        // are checked.
        for (const char* suffix : {"InB", "Out4"}) {
            Find<Slider>((std::string("isDelay") + suffix).c_str())->SetPosition(c.position);
        }
        // The height stays 720, so only the width changes the line's length.
        ASSERT_TRUE(Resize(c.width, 720).outcome.completed);
        for (const char* suffix : {"InB", "Out4"}) {
            QWidget* marker = Find((std::string("imDelay") + suffix).c_str());
            QWidget* time = Find((std::string("lbFftDelayTime") + suffix).c_str());
            EXPECT_EQ(marker->x(), c.markerLeft) << suffix;
            // The time label stands right of the marker, or left of it where the panel's edge
            // would cut its text.
            const bool fits = c.markerLeft + 30 + time->width() <= time->parentWidget()->width();
            EXPECT_EQ(time->pos(), QPoint(fits ? c.markerLeft + 30 : c.markerLeft - time->width(),
                                          marker->y() + marker->height() / 4))
                << suffix;
            // Only at the full position does the label run past the panel's edge and move to the
            // marker's left.
            EXPECT_EQ(fits, c.position != 65280) << suffix;
        }
    }
}

} // namespace
