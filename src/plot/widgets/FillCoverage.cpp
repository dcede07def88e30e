#include "plot/widgets/FillCoverage.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

constexpr QRgb kBlack = 0xFF000000u;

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

QImage Blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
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
    // Both parts drawn opaque on black: the same pixels as in colour, and no blending.
    QImage line = Blank(page);
    QImage inside = Blank(page);
    {
        QPainter p(&line);
        p.setPen(QPen(Qt::white, 1.0));
        p.setBrush(Qt::NoBrush);
        if (closedOutline) {
            p.drawPolygon(outline);
        } else {
            p.drawPolyline(outline);
        }
    }
    {
        QPainter p(&inside);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(area, Qt::OddEvenFill);
    }
    for (int y = 0; y < page.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(line.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(inside.constScanLine(y));
        int x = 0;
        while (x < page.width()) {
            const int layers = (a[x] != kBlack ? 1 : 0) + (b[x] != kBlack ? 1 : 0);
            int end = x + 1;
            while (end < page.width() && (a[end] != kBlack ? 1 : 0) + (b[end] != kBlack ? 1 : 0) == layers) {
                ++end;
            }
            if (layers > 0) {
                coverage->m_runs.push_back({y, x, end - x, layers});
            }
            x = end;
        }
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
