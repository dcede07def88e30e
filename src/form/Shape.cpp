/*
 * Paints the widget as an antialiased rounded rectangle in its fill colour; each setter stores its
 * colour and schedules a repaint.
 */
#include "form/Shape.h"

#include <QPainter>

namespace {
constexpr qreal kRadius = 6.0;
}

Shape::Shape(QWidget* parent) : QWidget(parent), m_color(Qt::darkCyan), m_border(Qt::transparent) {}

void Shape::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void Shape::SetBorderColor(const QColor& color) {
    m_border = color;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(m_border, 1));
    painter.setBrush(m_color);
    // The half-pixel inset keeps the 1 px outline inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
