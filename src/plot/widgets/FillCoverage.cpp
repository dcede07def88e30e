#include "plot/widgets/FillCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

// Eight mask pixels from p are all blank.
bool IsBlank8(const uchar* p) {
    uint64_t eight = 0;
    std::memcpy(&eight, p, sizeof eight);
    return eight == 0;
}

// x * a / 255 on each of the four 8-bit channels, rounded as the painter rounds it.
uint ByteMul(uint x, uint a) {
    uint t = (x & 0xFF00FFu) * a;
    t = (t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8;
    t &= 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = x + ((x >> 8) & 0xFF00FFu) + 0x800080u;
    x &= 0xFF00FF00u;
    return x | t;
}

// The two masks a shape is drawn into, kept for the page size they were made for. A shape covers a
// small part of its page: making two page-sized images for each shape costs far more than drawing
// it, the more so when the allocator hands out fresh pages for every large image. Only the part a
// shape can reach is read and cleared again, so the masks are blank between shapes.
struct Masks {
    QSize size;
    QImage line;   // the outline
    QImage inside; // the area
};

// A few page sizes: the panels of the window and of its dialogs; the oldest made gives way.
constexpr size_t kKeptSizes = 4;

Masks& MasksFor(QSize size) {
    thread_local std::array<Masks, kKeptSizes> kept;
    thread_local size_t next = 0;
    for (Masks& m : kept) {
        if (m.size == size) {
            return m;
        }
    }
    Masks& m = kept[next];
    next = (next + 1) % kKeptSizes;
    m.size = size;
    m.line = QImage(size, QImage::Format_Grayscale8);
    m.line.fill(0);
    m.inside = QImage(size, QImage::Format_Grayscale8);
    m.inside.fill(0);
    return m;
}

bool AllFinite(const QPolygonF& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const QPointF& pt) { return std::isfinite(pt.x()) && std::isfinite(pt.y()); });
}

// The pixels a shape through these points can set on a page of this size: the points' bounds and
// the pen's reach beyond them. Points that are not finite are not bounded: the whole page. Each
// point is looked at, since a polygon's bounding rectangle passes over a NaN that is not its first.
QRect Reach(const QPolygonF& outline, const QPolygonF& area, QSize page) {
    const QRect whole(QPoint(0, 0), page);
    if (!AllFinite(outline) || !AllFinite(area)) {
        return whole;
    }
    const QRectF bounds = outline.boundingRect() | area.boundingRect();
    constexpr double kPenReach = 2.0;
    const auto edge = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, -kPenReach, limit + kPenReach));
    };
    const QPoint topLeft(edge(std::floor(bounds.left() - kPenReach), page.width()),
                         edge(std::floor(bounds.top() - kPenReach), page.height()));
    const QPoint bottomRight(edge(std::ceil(bounds.right() + kPenReach), page.width()),
                             edge(std::ceil(bounds.bottom() + kPenReach), page.height()));
    return QRect(topLeft, bottomRight) & whole;
}

} // namespace

std::shared_ptr<const FillCoverage> FillCoverage::Make(const QPolygonF& outline, bool closedOutline,
                                                       const QPolygonF& area, QSize page) {
    auto coverage = std::make_shared<FillCoverage>();
    coverage->m_outline = outline;
    coverage->m_closedOutline = closedOutline;
    coverage->m_area = area;
    if (page.isEmpty()) {
        return coverage;
    }
    // Both parts drawn opaque on blank masks: the same pixels as in colour, and no blending.
    Masks& masks = MasksFor(page);
    {
        QPainter p(&masks.line);
        p.setPen(QPen(Qt::white, 1.0));
        p.setBrush(Qt::NoBrush);
        if (closedOutline) {
            p.drawPolygon(outline);
        } else {
            p.drawPolyline(outline);
        }
    }
    {
        QPainter p(&masks.inside);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(area, Qt::OddEvenFill);
    }
    const QRect reach = Reach(outline, area, page);
    for (int y = reach.top(); y <= reach.bottom(); ++y) {
        uchar* a = masks.line.scanLine(y);
        uchar* b = masks.inside.scanLine(y);
        const int end = reach.right() + 1;
        int x = reach.left();
        while (x < end) {
            const int layers = (a[x] != 0 ? 1 : 0) + (b[x] != 0 ? 1 : 0);
            int next = x + 1;
            if (layers == 0) {
                // Blank stretches are most of a row: passed eight pixels at a time.
                while (next + 8 <= end && IsBlank8(a + next) && IsBlank8(b + next)) {
                    next += 8;
                }
            }
            while (next < end && (a[next] != 0 ? 1 : 0) + (b[next] != 0 ? 1 : 0) == layers) {
                ++next;
            }
            if (layers > 0) {
                coverage->m_runs.push_back({y, x, next - x, layers});
            }
            x = next;
        }
        std::memset(a + reach.left(), 0, static_cast<size_t>(reach.width()));
        std::memset(b + reach.left(), 0, static_cast<size_t>(reach.width()));
    }
    return coverage;
}

void FillCoverage::Paint(QPainter& p, const QColor& colour) const {
    QPaintDevice* device = p.device();
    QImage* page =
        device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    if (page == nullptr ||
        (page->format() != QImage::Format_RGB32 && page->format() != QImage::Format_ARGB32_Premultiplied) ||
        !p.transform().isIdentity() || p.hasClipping() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) {
        PaintWithPainter(p, colour);
        return;
    }
    // The colour as the painter lays it: premultiplied, then over what is there.
    const uint premultiplied = colour.rgba64().premultiplied().toArgb32();
    const uint keep = 255u - qAlpha(premultiplied);
    const int width = page->width();
    const int height = page->height();
    uchar* bits = page->bits();
    const qsizetype stride = page->bytesPerLine();
    for (const Run& run : m_runs) {
        if (run.y < 0 || run.y >= height) {
            continue;
        }
        const int first = std::max(run.x, 0);
        const int end = std::min(run.x + run.length, width);
        auto* row = reinterpret_cast<QRgb*>(bits + run.y * stride);
        for (int x = first; x < end; ++x) {
            for (int layer = 0; layer < run.layers; ++layer) {
                row[x] = premultiplied + ByteMul(row[x], keep);
            }
        }
    }
}

void FillCoverage::PaintWithPainter(QPainter& p, const QColor& colour) const {
    p.setPen(QPen(colour, 1.0));
    p.setBrush(Qt::NoBrush);
    if (m_closedOutline) {
        p.drawPolygon(m_outline);
    } else {
        p.drawPolyline(m_outline);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(m_area, Qt::OddEvenFill);
}
