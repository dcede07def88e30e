/*
 * Paints a push button with a caller-given face colour instead of the theme. SetFaceColor stores
 * the colour and asks for a repaint only when it changes. paintEvent hands painting back to
 * PushButton while the colour is still the default invalid QColor.
 */
#include "plot/widgets/BandBypassButton.h"

#include "controls/ControlLook.h"

#include <QPainter>

BandBypassButton::BandBypassButton(QWidget* parent) : PushButton(parent) {}

void BandBypassButton::SetFaceColor(const QColor& color) {
    if (color == m_face) {
        return;
    }
    m_face = color;
    update();
}

void BandBypassButton::paintEvent(QPaintEvent* event) {
    if (!m_face.isValid()) {
        PushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel antialiased border on whole pixels instead of
    // spreading it across two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(IsPressed() ? m_face.darker(115) : m_face);
    painter.drawRoundedRect(box, look::kCornerRadius, look::kCornerRadius);
    // Light faces (silver, light red) need a dark caption to be read.
    const QColor caption = isEnabled() ? (m_face.lightness() > 128 ? QColor(Qt::black) : QColor(look::kText))
                                       : QColor(look::kTextDisabled);
    painter.setPen(caption);
    painter.drawText(IsPressed() ? rect().translated(0, 1) : rect(), Qt::AlignCenter, GetCaption());
    PaintFocusMark(painter, box, caption);
}
