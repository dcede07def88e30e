/*
 * Tests a segmented level meter whose segment count is the sum of three zone counts, with segment
 * 1 at the top. SetPosition clamps the value to Min and Max and lights that share of segments from
 * the bottom. The three helpers judge a segment lit only by comparing its colour with the meter's
 * three lit colours, so unlit and foreign colours both count as dark. The InputMeter fixture
 * configures the meter through ConfigureLevelMeter before each test. The tests then check the
 * defaults, position scaling, repaint skipping, colour setters, the factory functions, segment
 * geometry and the rendered page.
 */
#include "plot/widgets/LProgressBar.h"

#include "plot/widgets/LevelMeterStyle.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The default unlit colour of zone 3, used where a segment should be dark.
constexpr TColor kGreen = 0x008000;

// A segment is lit only if its colour equals one of the three lit colours, whatever zone it is in.
bool IsLitColor(const LProgressBar& m, TColor c) {
    return c == m.GetLFirstColor() || c == m.GetLSecondColor() || c == m.GetLThirdColor();
}

int LitCount(const LProgressBar& m) {
    int lit = 0;
    for (int k = 1; k <= m.SegmentCount(); ++k) {
        lit += IsLitColor(m, m.GetSegmentColor(k)) ? 1 : 0;
    }
    return lit;
}

// The lit segments are exactly the bottom `lit` ones.
bool LitFromBottom(const LProgressBar& m, int lit) {
    for (int k = 1; k <= m.SegmentCount(); ++k) {
        // With 9 segments and lit = 4, segments 6 to 9 must be lit and 1 to 5 dark, because the
        // bottom segment has the highest number.
        if (IsLitColor(m, m.GetSegmentColor(k)) != (k > m.SegmentCount() - lit)) {
            return false;
        }
    }
    return true;
}

// A meter like the main window's input meters: zones 1/2/6, Max 9.
struct InputMeter : ::testing::Test {
    InputMeter() { ConfigureLevelMeter(meter, MeterKind::InputLevel); }
    LProgressBar meter;
};

// The default zones 1/1/3 give five segments: navy in zone 1, teal in zone 2 and green in the
// three segments of zone 3.
TEST(LProgressBarTest, StartsWithFiveUnlitSegmentsAndItsDefaults) {
    const LProgressBar m;
    EXPECT_EQ(m.width(), 14);
    EXPECT_EQ(m.height(), 132);
    EXPECT_EQ(m.GetFirstColor(), 0x000080U);
    EXPECT_EQ(m.GetSecondColor(), 0x008080U);
    EXPECT_EQ(m.GetThirdColor(), kGreen);
    EXPECT_EQ(m.GetLFirstColor(), 0x0000FFU);
    EXPECT_EQ(m.GetLSecondColor(), 0x00FFFFU);
    EXPECT_EQ(m.GetLThirdColor(), 0x00FF00U);
    EXPECT_EQ(m.GetFirstNum(), 1);
    EXPECT_EQ(m.GetSecondNum(), 1);
    EXPECT_EQ(m.GetThirdNum(), 3);
    EXPECT_EQ(m.GetPosition(), 0);
    EXPECT_EQ(m.GetMax(), 100);
    EXPECT_EQ(m.GetMin(), 0);
    ASSERT_EQ(m.SegmentCount(), 5);
    const TColor expected[] = {0x000080, 0x008080, kGreen, kGreen, kGreen};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(m.GetSegmentColor(k), expected[k - 1]) << k;
    }
}

TEST_F(InputMeter, PositionLightsThatManySegmentsFromTheBottom) {
    ASSERT_EQ(meter.SegmentCount(), 9);
    struct Case {
        int value;
        int position;
        int lit;
    };
    // With Max 9 over nine segments, each unit lights one segment; 100 clamps to 9 and -3 clamps
    // to Min 0.
    const Case cases[] = {
        {4, 4, 4}, {9, 9, 9}, {0, 0, 0}, {100, 9, 9}, {8, 8, 8}, {-3, 0, 0}, {1, 1, 1}, {7, 7, 7},
    };
    for (const Case& c : cases) {
        meter.SetPosition(c.value);
        EXPECT_EQ(meter.GetPosition(), c.position) << c.value;
        EXPECT_EQ(LitCount(meter), c.lit) << c.value;
        EXPECT_TRUE(LitFromBottom(meter, c.lit)) << c.value;
    }
}

TEST_F(InputMeter, LitSegmentsTakeTheirZonesLitColour) {
    // Zone 1 is segment 1, zone 2 is segments 2 and 3, and zone 3 is segments 4 to 9, each lit in
    // its zone's lit colour.
    meter.SetPosition(9);
    EXPECT_EQ(meter.GetSegmentColor(1), 0x0000FFU);
    EXPECT_EQ(meter.GetSegmentColor(2), 0x00FFFFU);
    EXPECT_EQ(meter.GetSegmentColor(3), 0x00FFFFU);
    for (int k = 4; k <= 9; ++k) {
        EXPECT_EQ(meter.GetSegmentColor(k), 0x00FF00U) << k;
    }
    // Position 4 lights segments 6 to 9, so segment 5 keeps the unlit zone-3 green.
    meter.SetPosition(4);
    EXPECT_EQ(meter.GetSegmentColor(1), 0x000080U);
    EXPECT_EQ(meter.GetSegmentColor(3), 0x008080U);
    EXPECT_EQ(meter.GetSegmentColor(5), kGreen);
    EXPECT_EQ(meter.GetSegmentColor(6), 0x00FF00U);
}

TEST(LProgressBarTest, ValueAtMaxLightsEverySegmentWhateverTheStepRounding) {
    // Max 1 over seven segments: 1 / (1/7) rounds to just below 7 in single precision.
    LProgressBar m;
    // Zone counts 1 + 1 + 5 give the seven segments.
    m.SetThirdNum(5);
    ASSERT_EQ(m.SegmentCount(), 7);
    m.SetMax(1);
    m.SetPosition(1);
    EXPECT_EQ(LitCount(m), 7);
    m.SetPosition(0);
    EXPECT_EQ(LitCount(m), 0);
    // 5 is above Max 1, so it is stored as 1 and lights all seven.
    m.SetPosition(5);
    EXPECT_EQ(m.GetPosition(), 1);
    EXPECT_EQ(LitCount(m), 7);
}

TEST(LProgressBarTest, PositionScalesOnTheDefaultRange) {
    LProgressBar m; // Max 100, five segments of 20
    // Each segment is worth 20 and a part share is dropped: 99 / 20 lights 4 and 19 lights none,
    // while 100 lights all five.
    const int cases[][2] = {{50, 2}, {99, 4}, {19, 0}, {20, 1}, {100, 5}};
    for (const auto& c : cases) {
        m.SetPosition(c[0]);
        EXPECT_EQ(LitCount(m), c[1]) << c[0];
    }
}

TEST_F(InputMeter, SameValueRepaintsNothing) {
    meter.SetPosition(5);
    const int draws = meter.GetDrawCount();
    meter.SetPosition(5);
    EXPECT_EQ(meter.GetDrawCount(), draws);

    // A colour setter darkens the lit zone-3 segments; the same position does not light them again.
    meter.SetThirdColor(0x004000);
    // Position 5 lit segments 5 to 9, all in zone 3, so all five went dark.
    EXPECT_EQ(LitCount(meter), 0);
    const int afterColour = meter.GetDrawCount();
    meter.SetPosition(5);
    EXPECT_EQ(LitCount(meter), 0);
    EXPECT_EQ(meter.GetDrawCount(), afterColour);
    // A new position repaints the whole lit run, so all six zone-3 segments light again and not
    // just the one added.
    meter.SetPosition(6);
    EXPECT_EQ(LitCount(meter), 6);
}

TEST_F(InputMeter, ForeignColourIsNeverRepainted) {
    // Neither colour belongs to any zone, so SetPosition leaves segments 1 and 9 as they are and
    // lights only the other seven.
    meter.SetSegmentColor(9, 0x123456);
    meter.SetSegmentColor(1, 0x654321);
    meter.SetPosition(9);
    EXPECT_EQ(meter.GetSegmentColor(9), 0x123456U);
    EXPECT_EQ(meter.GetSegmentColor(1), 0x654321U);
    EXPECT_EQ(LitCount(meter), 7);
    meter.SetPosition(0);
    EXPECT_EQ(meter.GetSegmentColor(9), 0x123456U);
    EXPECT_EQ(meter.GetSegmentColor(1), 0x654321U);
}

TEST_F(InputMeter, CountChangeLeavesEverySegmentUnlit) {
    meter.SetPosition(5);
    // Zones 1/3/6 make ten segments; the stored position 5 is kept, but nothing is lit.
    meter.SetSecondNum(3);
    ASSERT_EQ(meter.SegmentCount(), 10);
    EXPECT_EQ(LitCount(meter), 0);
    EXPECT_EQ(meter.GetPosition(), 5);
    const TColor zones[] = {0x000080, 0x008080, 0x008080, 0x008080, kGreen,
                            kGreen,   kGreen,   kGreen,   kGreen,   kGreen};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(meter.GetSegmentColor(k), zones[k - 1]) << k;
    }
    // The same position does not repaint, so the new segments stay dark until the value changes.
    meter.SetPosition(5);
    EXPECT_EQ(LitCount(meter), 0);
    // 10 clamps to Max 9, and a value at Max lights all ten segments even though there are more
    // segments than units.
    meter.SetPosition(10);
    EXPECT_EQ(meter.GetPosition(), 9);
    EXPECT_EQ(LitCount(meter), 10); // Max lights all ten

    meter.SetFirstNum(-2); // counts as none
    EXPECT_EQ(meter.GetFirstNum(), 0);
    EXPECT_EQ(meter.SegmentCount(), 9);
}

TEST_F(InputMeter, LitColourSetterRecoloursOnlyLitSegmentsOfItsZone) {
    // With nine segments, position 2 lights 8 and 9; segment 7 is in zone 3 but dark.
    meter.SetPosition(2); // segments 8 and 9 lit, in zone 3
    meter.SetLThirdColor(0x00C000);
    EXPECT_EQ(meter.GetSegmentColor(8), 0x00C000U);
    EXPECT_EQ(meter.GetSegmentColor(9), 0x00C000U);
    EXPECT_EQ(meter.GetSegmentColor(7), kGreen);
    // Once dark again, segment 9 takes the unlit zone-3 colour, not the new lit one.
    meter.SetPosition(0);
    EXPECT_EQ(meter.GetSegmentColor(9), kGreen);

    meter.SetFirstColor(0x000040); // unlit setter fills its whole zone
    EXPECT_EQ(meter.GetSegmentColor(1), 0x000040U);
    EXPECT_EQ(meter.GetSegmentColor(2), 0x008080U);
}

// A lamp is a one-segment meter with Max 1, so positions 1 and 0 switch it between its lit and
// unlit colour.
TEST(LProgressBarTest, LampLightsAndDarkens) {
    LProgressBar lamp;
    ConfigureLevelMeter(lamp, MeterKind::Lamp);
    ASSERT_EQ(lamp.SegmentCount(), 1);
    EXPECT_EQ(lamp.GetMax(), 1);
    EXPECT_EQ(lamp.GetTag(), 3);
    EXPECT_EQ(lamp.GetSegmentColor(1), 0x004E9BU);
    lamp.SetPosition(1);
    EXPECT_EQ(lamp.GetSegmentColor(1), 0x46A3FFU);
    lamp.SetPosition(0);
    EXPECT_EQ(lamp.GetSegmentColor(1), 0x004E9BU);
}

// CreateLevelMeter parents each meter to the page and names it after the entry; an output meter
// has 8 segments, with zones 1 and 3 leaving 4 for zone 3.
TEST(LProgressBarTest, MetersAreNamedAndShapedByKind) {
    QWidget page;
    struct Case {
        MeterEntry entry;
        int segments;
        int max;
    };
    const Case cases[] = {
        {{"pbLevelGateIn", MeterKind::InputLevel}, 9, 9},
        {{"pbLevelCompOut3", MeterKind::OutputLevel}, 8, 8},
        {{"pbLimitLimitOut", MeterKind::Lamp}, 1, 1},
    };
    for (const Case& c : cases) {
        const LProgressBar* m = CreateLevelMeter(&page, c.entry);
        EXPECT_EQ(m->objectName().toStdString(), c.entry.name);
        EXPECT_EQ(m->parent(), &page);
        EXPECT_EQ(m->SegmentCount(), c.segments);
        EXPECT_EQ(m->GetMax(), c.max);
        EXPECT_EQ(m->width(), 14);
    }
    EXPECT_EQ(page.findChild<LProgressBar*>("pbLevelCompOut3")->GetFirstNum(), 1);
    EXPECT_EQ(page.findChild<LProgressBar*>("pbLevelCompOut3")->GetSecondNum(), 3);
}

TEST(LProgressBarTest, UnusualRangesStayDarkWithoutFaults) {
    struct Case {
        int min, max, value, position;
    };
    // In the crossed case -1 stays under Max 1, and the lower clamp then lifts it to Min 3.
    const Case cases[] = {
        {0, 0, 5, 0},    // no range
        {-5, 9, -3, -3}, // negative values light nothing
        {-5, -1, 4, -1}, // a range below 0
        {3, 1, -1, 3},   // crossed bounds: the lower clamp is applied last
    };
    for (const Case& c : cases) {
        LProgressBar m;
        m.SetMin(c.min);
        m.SetMax(c.max);
        m.SetPosition(c.value);
        EXPECT_EQ(m.GetPosition(), c.position) << c.min << ' ' << c.max << ' ' << c.value;
        // The lit count is checked only where nothing can light; the crossed case is left
        // unchecked.
        if (c.max <= 0 || c.position <= 0) {
            EXPECT_EQ(LitCount(m), 0);
        }
    }
    // With all three zones at zero, segment 1 does not exist: its colour reads 0 and its rectangle
    // is null.
    LProgressBar empty;
    empty.SetFirstNum(0);
    empty.SetSecondNum(0);
    empty.SetThirdNum(0);
    EXPECT_EQ(empty.SegmentCount(), 0);
    empty.SetPosition(50);
    EXPECT_EQ(empty.GetSegmentColor(1), 0U);
    EXPECT_TRUE(empty.SegmentRect(1).isNull());
}

TEST_F(InputMeter, SegmentsOverlapSoTheirOutlinesDivide) {
    // 132 / 9 = 14.67: each segment is 16 high and starts one pixel above its share.
    const int tops[] = {-1, 13, 28, 43, 57, 72, 87, 101, 116};
    // The segment tops follow (k-1) × 14.67 rounded down, minus one: segment 5 starts at 58 - 1 =
    // 57.
    for (int k = 1; k <= 9; ++k) {
        const QRect r = meter.SegmentRect(k);
        EXPECT_EQ(r.top(), tops[k - 1]) << k;
        EXPECT_EQ(r.height(), 16) << k;
        EXPECT_EQ(r.left(), 0);
        EXPECT_EQ(r.width(), 14);
    }
    meter.resize(20, 90); // 10 each, 12 high
    meter.show();         // a hidden widget hears of its new size when it is shown
    // Segment 9's share starts at 8 × 10 = 80, so its top is 79 and its height is 10 + 2 = 12.
    EXPECT_EQ(meter.SegmentRect(9).top(), 79);
    EXPECT_EQ(meter.SegmentRect(9).height(), 12);
    EXPECT_EQ(meter.SegmentRect(9).width(), 20);
    // The page pixmap is sized in device pixels, so dividing by its ratio gives back the widget's
    // logical size.
    EXPECT_EQ(meter.GetPage().size() / meter.GetPage().devicePixelRatio(), QSize(20, 90));
}

TEST_F(InputMeter, PageShowsTheSegmentColours) {
    // Position 3 lights segments 7 to 9, leaving 6 and lower dark.
    meter.SetPosition(3);
    const QImage page = meter.GetPage().toImage();
    const qreal ratio = meter.GetPage().devicePixelRatio();
    // Segment centres are in widget pixels and are scaled by the device pixel ratio to address the
    // page image.
    auto pixel = [&](int k) {
        const QPoint c = meter.SegmentRect(k).center();
        return page.pixelColor(QPoint(static_cast<int>(c.x() * ratio), static_cast<int>(c.y() * ratio)));
    };
    EXPECT_EQ(pixel(9), QColor(0, 255, 0));   // lit zone 3 (lime)
    EXPECT_EQ(pixel(6), QColor(0, 128, 0));   // unlit zone 3 (green)
    EXPECT_EQ(pixel(2), QColor(128, 128, 0)); // unlit zone 2 (olive: red and green)
    EXPECT_EQ(pixel(1), QColor(128, 0, 0));   // unlit zone 1 (maroon: red)
    // Outlines are black.
    EXPECT_EQ(page.pixelColor(0, static_cast<int>(meter.SegmentRect(5).top() * ratio)), QColor(Qt::black));
}

} // namespace
