#include "controls/TransferChart.h"

#include "controls/Contrast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QImage>

#include <gtest/gtest.h>

namespace {

void FillFive(TransferChart& chart, int channel) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(chart.AddXY(channel, -100.0 + 10.0 * i, -90.0 + i));
    }
}

struct DeleteCase {
    int channel;
    int count;
    bool ok;
    int left;
    double firstX; // of the first point left, when any
};

TEST(TransferChartTest, DeletePointsRemovesTheFirstNOrRefuses) {
    const DeleteCase cases[] = {
        {0, 0, true, 5, -100.0},   {0, 2, true, 3, -80.0}, {1, 5, true, 0, 0.0},   {0, 6, false, 5, -100.0},
        {0, -1, false, 5, -100.0}, {2, 1, false, 0, 0.0},  {-1, 0, false, 0, 0.0},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " count " << c.count);
        TransferChart chart(2);
        FillFive(chart, 0);
        FillFive(chart, 1);
        EXPECT_EQ(chart.DeletePoints(c.channel, c.count), c.ok);
        EXPECT_EQ(chart.GetPointCount(c.channel), c.left);
        if (c.left > 0) {
            EXPECT_EQ(chart.GetPoint(c.channel, 0)->x(), c.firstX);
        }
    }
}

TEST(TransferChartTest, AddXYAppendsAndRefusesWhatCannotBeDrawn) {
    TransferChart chart(2);
    EXPECT_EQ(chart.GetChannelCount(), 2);
    EXPECT_TRUE(chart.AddXY(1, -30.0, -25.5));
    EXPECT_TRUE(chart.AddXY(1, 500.0, -400.0)); // beyond the axes: kept, clipped when painted
    EXPECT_FALSE(chart.AddXY(2, 0.0, 0.0));
    EXPECT_FALSE(chart.AddXY(0, std::nan(""), 0.0));
    EXPECT_FALSE(chart.AddXY(0, 0.0, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(chart.GetPointCount(0), 0);
    ASSERT_EQ(chart.GetPointCount(1), 2);
    EXPECT_EQ(*chart.GetPoint(1, 0), QPointF(-30.0, -25.5));
    EXPECT_EQ(*chart.GetPoint(1, 1), QPointF(500.0, -400.0));
    EXPECT_FALSE(chart.GetPoint(1, 2).has_value());
    EXPECT_FALSE(chart.GetPoint(1, -1).has_value());
}

TEST(TransferChartTest, PaintsTheCurveInsideTheAxes) {
    TransferChart chart(2);
    chart.resize(300, 280);
    chart.SetChannelColor(0, QColor(255, 0, 255));
    // A 1:1 line from -100 to +20 dB, and a wild second channel that must not upset the painter.
    ASSERT_TRUE(chart.AddXY(0, -100.0, -100.0));
    ASSERT_TRUE(chart.AddXY(0, 20.0, 20.0));
    ASSERT_TRUE(chart.AddXY(1, -1e300, 1e300));
    ASSERT_TRUE(chart.AddXY(1, 1e300, -1e300));
    const QImage image = chart.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The plot area spans x 36..288 and y 10..258 for this size; -40 dB lies at 50 % of both.
    const QPoint middle(36 + (288 - 36) / 2, 10 + (258 - 10) / 2);
    bool found = false;
    for (int dx = -2; dx <= 2 && !found; ++dx) {
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            found = image.pixelColor(middle + QPoint(dx, dy)) == QColor(255, 0, 255);
        }
    }
    EXPECT_TRUE(found) << "the 1:1 line passes through the centre of the plot";
}

TEST(TransferChartTest, ALonePointIsDrawnAsAMarker) {
    TransferChart chart(2);
    chart.resize(300, 280);
    chart.SetChannelColor(1, QColor(255, 128, 128));
    ASSERT_TRUE(chart.AddXY(1, -40.0, -40.0)); // the centre of the plot area, as above
    const QImage image = chart.grab().toImage();
    const QPoint centre(36 + (288 - 36) / 2, 10 + (258 - 10) / 2);
    // A ring of radius 5 around the point: its left and right edges are in the channel's colour.
    int hits = 0;
    for (int dx : {-5, 5}) {
        for (int d = -1; d <= 1; ++d) {
            hits += image.pixelColor(centre + QPoint(dx + d, 0)) == QColor(255, 128, 128) ? 1 : 0;
        }
    }
    EXPECT_GE(hits, 2);
}

// The dB numbers beside the axes read on the chart's face: the strongest pixel of the numbers left
// of the plot area stands out from the face by at least the contrast text needs.
TEST(TransferChartTest, TheAxisNumbersReadOnTheFace) {
    TransferChart chart(1);
    chart.resize(300, 280);
    const QImage image = chart.grab().toImage();
    const QColor face = image.pixelColor(1, 1);
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 30; ++x) { // the numbers' column, left of the plot area (x 36 on)
            best = std::max(best, contrast::Ratio(image.pixelColor(x, y), face));
        }
    }
    EXPECT_GE(best, contrast::kText);
}

} // namespace
