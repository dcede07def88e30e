#include "plot/widgets/FillCoverage.h"

#include <cmath>
#include <limits>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

namespace {

const QColor kTint(128, 128, 128, 30);

// A page with something on it: stripes of several colours, so the blend is checked on more than
// one background.
QImage StripedPage(QSize size) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(0, 0, 0));
    QPainter p(&page);
    const QColor colours[] = {QColor(0, 72, 0), QColor(255, 255, 0), QColor(0, 255, 255),
                              QColor(200, 30, 90)};
    for (int x = 0; x < size.width(); x += 7) {
        p.fillRect(x, 0, 3, size.height(), colours[(x / 7) % 4]);
    }
    return page;
}

// What the painter sets when it draws the tint itself.
QImage PaintedByPainter(QImage page, const QPolygonF& outline, bool closed, const QPolygonF& area) {
    QPainter p(&page);
    p.setPen(QPen(kTint, 1.0));
    p.setBrush(Qt::NoBrush);
    if (closed) {
        p.drawPolygon(outline);
    } else {
        p.drawPolyline(outline);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kTint);
    p.drawPolygon(area, Qt::OddEvenFill);
    return page;
}

struct Shape {
    const char* name;
    QPolygonF outline;
    bool closed;
    QPolygonF area;
};

TEST(FillCoverage, LaysExactlyThePixelsThePainterWould) {
    const QSize size(300, 120);
    QPolygonF bump;
    for (int x = -10; x <= 310; x += 3) {
        const double t = (x - 150) / 40.0;
        bump.append(QPointF(x + 0.3, 100.0 - 80.0 * std::exp(-t * t)));
    }
    QPolygonF bumpArea = bump;
    bumpArea.append(QPointF(310.0, 100.0));
    bumpArea.append(QPointF(-10.0, 100.0));
    // Reaching beyond the page on three sides.
    const QPolygonF beyond{{-30.5, 20.5}, {150.2, -40.7}, {340.0, 60.0}, {120.0, 160.0}};
    const Shape shapes[] = {
        {"open spline over a closed area", bump, false, bumpArea},
        {"closed outline of the area itself", bumpArea, true, bumpArea},
        {"area beyond the page", beyond, true, beyond},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QImage expected = PaintedByPainter(StripedPage(size), shape.outline, shape.closed, shape.area);
        QImage page = StripedPage(size);
        {
            QPainter p(&page);
            FillCoverage::Make(shape.outline, shape.closed, shape.area, size)->Paint(p, kTint);
        }
        ASSERT_EQ(page, expected);
        EXPECT_NE(page, StripedPage(size)); // the shape did tint something
    }
}

// What Make leaves behind for the next shape must not show in it: shapes follow each other on
// pages of several sizes, more than are kept between shapes, and come back to an earlier size; a
// large shape comes before small ones, and one lies wholly beyond its page.
TEST(FillCoverage, EachShapeLaysOnlyItsOwnPixelsWhateverCameBefore) {
    const QSize sizes[] = {{300, 120}, {64, 40},   {300, 120}, {97, 201},
                           {40, 33},   {150, 150}, {64, 40},   {300, 120}};
    int index = 0;
    for (const QSize size : sizes) {
        const double w = size.width();
        const double h = size.height();
        const QPolygonF whole{{-5.0, -5.0}, {w + 5.0, -5.0}, {w + 5.0, h + 5.0}, {-5.0, h + 5.0}};
        const QPolygonF corner{{w * 0.6, h * 0.7}, {w - 3.5, h * 0.75}, {w * 0.8, h - 2.2}};
        const QPolygonF cornerEdge{{w * 0.6, h * 0.7}, {w - 3.5, h * 0.75}, {w * 0.8, h - 2.2}};
        // A gentle wave, as a curve is drawn: the painter tints the joins of steep short segments
        // twice, which the coverage does not copy.
        QPolygonF arc;
        for (double x = 1.5; x < w * 0.7; x += 3.0) {
            arc.append(QPointF(x, h * 0.5 - w * 0.04 * std::sin(x * 12.0 / w)));
        }
        QPolygonF arcArea = arc;
        arcArea.append(QPointF(arc.last().x(), h * 0.9));
        arcArea.append(QPointF(arc.first().x(), h * 0.9));
        const QPolygonF beyond{{w + 10.0, -20.0}, {w + 40.0, h + 20.0}, {w + 12.0, h + 30.0}};
        const Shape shapes[] = {
            {"the whole page", whole, true, whole},
            {"an open edge over a corner", cornerEdge, false, corner},
            {"a wave over the area under it", arc, false, arcArea},
            {"wholly beyond the page", beyond, true, beyond},
        };
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(testing::Message() << "page " << index << " " << size.width() << "x" << size.height()
                                            << ": " << shape.name);
            const QImage expected =
                PaintedByPainter(StripedPage(size), shape.outline, shape.closed, shape.area);
            QImage page = StripedPage(size);
            {
                QPainter p(&page);
                FillCoverage::Make(shape.outline, shape.closed, shape.area, size)->Paint(p, kTint);
            }
            ASSERT_EQ(page, expected);
        }
        ++index;
    }
}

TEST(FillCoverage, APainterWithATransformDrawsTheShapeItself) {
    const QSize size(60, 40);
    const QPolygonF square{{5.0, 5.0}, {30.0, 5.0}, {30.0, 30.0}, {5.0, 30.0}};
    QImage expected = StripedPage(size);
    {
        QPainter p(&expected);
        p.translate(10, 2);
        p.setPen(QPen(kTint, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(square);
        p.setPen(Qt::NoPen);
        p.setBrush(kTint);
        p.drawPolygon(square, Qt::OddEvenFill);
    }
    QImage page = StripedPage(size);
    {
        QPainter p(&page);
        p.translate(10, 2);
        FillCoverage::Make(square, true, square, size)->Paint(p, kTint);
    }
    EXPECT_EQ(page, expected);
}

} // namespace

// A point that is not finite, wherever it stands in the shape, leaves nothing of the shape in the
// masks: the next shape on a page of that size lays only its own pixels.
TEST(FillCoverage, AShapeWithAPointThatIsNotFiniteLeavesNothingBehind) {
    const QSize size(120, 80);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QPolygonF bump{{10.0, 60.0}, {40.0, 20.0}, {70.0, 25.0}, {100.0, 60.0}};
    const struct {
        const char* name;
        int at; // where the odd point goes in the bump
        QPointF point;
    } cases[] = {
        {"NaN first", 0, {nan, 30.0}},
        {"NaN in the middle", 2, {nan, 30.0}},
        {"NaN height at the end", 4, {90.0, nan}},
        {"infinite in the middle", 2, {inf, 30.0}},
        {"both NaN in the middle", 1, {nan, nan}},
    };
    const QPolygonF small{{5.0, 5.0}, {15.0, 5.0}, {15.0, 12.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPolygonF odd = bump;
        odd.insert(c.at, c.point);
        // Whatever the painter makes of such a shape: it must not outlive the shape.
        FillCoverage::Make(odd, false, odd, size);
        EXPECT_TRUE(FillCoverage::Make(QPolygonF(), false, QPolygonF(), size)->Runs().empty());
        const QImage expected = PaintedByPainter(StripedPage(size), small, true, small);
        QImage page = StripedPage(size);
        {
            QPainter p(&page);
            FillCoverage::Make(small, true, small, size)->Paint(p, kTint);
        }
        EXPECT_EQ(page, expected);
    }
}
