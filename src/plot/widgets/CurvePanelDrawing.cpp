/*
 * Painting helpers the curve panel shares: DrawAxisLines picks the grid or axis pen for each line
 * and DrawAxisLine draws it, and TextOut writes text from its top-left corner.
 */
#include "plot/widgets/CurvePanelDrawing.h"

#include <QPainter>
#include <QPen>

namespace curve_panel_drawing {

namespace {

// An axis-aligned line from (x1, y1) up to (x2, y2), the end excluded.
void DrawAxisLine(QPainter& p, const AxisLine& l) {
    if (l.y1 == l.y2) {
        if (l.x1 != l.x2) {
            // The line is shortened by one pixel at its end: (10, 5) to (20, 5) covers x 10..19.
            // Equal ends or a diagonal draw nothing.
            p.drawLine(l.x1, l.y1, l.x2 > l.x1 ? l.x2 - 1 : l.x2 + 1, l.y2);
        }
    } else if (l.x1 == l.x2) {
        p.drawLine(l.x1, l.y1, l.x2, l.y2 > l.y1 ? l.y2 - 1 : l.y2 + 1);
    }
}

} // namespace

void TextOut(QPainter& p, int x, int y, const QString& text) {
    // drawText takes the baseline, hence the added ascent.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

void DrawAxisLines(QPainter& p, const std::vector<AxisLine>& lines, const QColor& grid, const QColor& axis) {
    const QPen gridPen(grid, 1);
    const QPen axisPen(axis, 1);
    for (const AxisLine& l : lines) {
        p.setPen(l.axisColour ? axisPen : gridPen);
        DrawAxisLine(p, l);
    }
}

} // namespace curve_panel_drawing
