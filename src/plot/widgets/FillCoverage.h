#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPolygonF>
#include <QSize>

class QImage;
class QPainter;

// Where a translucent shape lands on a page: runs of pixels and how many times its colour is laid
// over each. The shape is an outline drawn with a one-pixel pen and an area filled odd-even, as
// a painter draws them; pixels of the outline inside the area take the colour twice.
//
// Laid over a page, it sets exactly the pixels the painter would set, but for the crossings of an
// outline that crosses itself: a painter tints those twice, the coverage once. The painter hands the
// translucent rows of a shape this size to worker threads and waits for them, which costs more
// than the blending; the coverage is found once per shape with opaque drawing, which stays on
// the calling thread.
class FillCoverage {
public:
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
        int layers = 0; // 1 or 2
    };

    // closedOutline: the outline is drawn as a closed polygon rather than an open line.
    static std::shared_ptr<const FillCoverage> Make(const QPolygonF& outline, bool closedOutline,
                                                    const QPolygonF& area, QSize page);

    const std::vector<Run>& Runs() const { return m_runs; }

    // Lays colour over the painter's page. Drawn with the painter itself when its page is not a
    // plain 32-bit image without transform or clipping.
    void Paint(QPainter& p, const QColor& colour) const;

private:
    void PaintWithPainter(QPainter& p, const QColor& colour) const;

    std::vector<Run> m_runs;
    QPolygonF m_outline;
    bool m_closedOutline = false;
    QPolygonF m_area;
};
