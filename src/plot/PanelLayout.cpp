/*
 * Places the panel's pages by moving the plot area's edges inward for each part shown, then
 * retries with parts switched off when the plot area does not fit. Each pass starts from the full
 * panel, so a part switched off frees its space on the next pass. There are at most three passes,
 * because a retry clears flags that no later pass sets again.
 */
#include "plot/PanelLayout.h"

#include <cmath>

void LayOutPanel(int width, int height, PanelParts& parts, const PanelTextMetrics& metrics,
                 PageRects& rects) {
    const int w = width;
    const int h = height;
    for (;;) {
        int left = -30;
        int yTitleWidth = 0;
        int bottom = h;
        int xTitleTop = h;
        int top = 0;
        if (parts.showXLabel) {
            // For example, height 300 and label height 15 leave bottom at trunc(300 - 18) = 282.
            bottom = static_cast<int>(std::trunc(bottom - 1.2 * metrics.XLabelHeight()));
        }
        if (parts.showXTitle) {
            const int th = metrics.XTitleHeight();
            bottom -= 2 * th;
            xTitleTop -= 2 * th;
        }
        if (parts.showYLabel) {
            left += metrics.YLabelWidth() + 4;
        }
        if (parts.showYTitle) {
            const int th = metrics.YTitleHeight();
            left += 2 * th;
            yTitleWidth += 2 * th;
        }
        top += parts.showPlotTitle ? 2 * metrics.PlotTitleHeight() : 10;
        if (parts.showCoordinates) {
            const int w2 = metrics.CoordTextWidth();
            const int h2 = 2 * metrics.CoordTextHeight() + 10;
            // Placed before the fit check, so the coordinate box is written even on a pass that
            // leaves the other pages unchanged.
            rects[CoordPage] = {w - w2 - 5, top + 4, w - 5, top + h2 + 2};
        }
        // When top equals bottom or left equals w, nothing is written and neither retry below
        // fires, so the call returns with the old rectangles.
        if (top < bottom && left < w) {
            rects[PlotPage] = {left, top, w - 10, bottom};
            rects[XLabelPage] = {left, bottom, w - 10, xTitleTop};
            rects[XTitlePage] = {left, xTitleTop, w - 10, h};
            rects[YLabelPage] = {yTitleWidth, top, left, h};
            rects[YTitlePage] = {0, top, yTitleWidth, h};
            rects[PlotTitlePage] = {0, 0, w - 10, top};
            rects[MarginPage] = {w - 10, 0, w, h};
        }
        if (top > bottom) {
            // A panel lower than the fixed top margin stays too low with every part off: then the
            // pages keep their last rectangles instead of the layout running for ever.
            if (!parts.showPlotTitle && !parts.showXLabel && !parts.showXTitle) {
                return;
            }
            parts.showPlotTitle = false;
            parts.showXLabel = false;
            parts.showXTitle = false;
            continue;
        }
        if (left > w) {
            if (!parts.showYLabel && !parts.showYTitle) {
                return;
            }
            parts.showYLabel = false;
            parts.showYTitle = false;
            continue;
        }
        return;
    }
}
