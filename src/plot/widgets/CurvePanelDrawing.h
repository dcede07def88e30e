#pragma once

#include "plot/Colors.h"
#include "plot/PanelAxes.h"

#include <vector>

#include <QColor>
#include <QString>

class QPainter;

// The drawing helpers the parts of the curve panel share.
namespace curve_panel_drawing {

// A panel colour (0x00BBGGRR) as Qt's; inline, as the curve and fill loops call it often.
inline QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Writes text with its top-left corner at (x, y) and a transparent background.
void TextOut(QPainter& p, int x, int y, const QString& text);

// Axis-aligned lines, each in the grid's or the axis' colour.
void DrawAxisLines(QPainter& p, const std::vector<AxisLine>& lines, const QColor& grid, const QColor& axis);

} // namespace curve_panel_drawing
