#pragma once

#include "plot/Colors.h"
#include "plot/PanelAxes.h"
#include "plot/widgets/PanelColor.h"

#include <vector>

#include <QColor>
#include <QString>

class QPainter;

// The drawing helpers the parts of the curve panel share.
namespace curve_panel_drawing {

using ::ToQColor;

// Writes text with its top-left corner at (x, y) and a transparent background.
void TextOut(QPainter& p, int x, int y, const QString& text);

// Axis-aligned lines, each in the grid's or the axis' colour.
void DrawAxisLines(QPainter& p, const std::vector<AxisLine>& lines, const QColor& grid, const QColor& axis);

} // namespace curve_panel_drawing
