/*
 * Fills the panel with an optional colour, lets QFrame draw its frame on top, then centres an
 * optional caption in the contents area.
 */
#include "controls/Panel.h"

#include "controls/ControlLook.h"

#include <QPainter>

Panel::Panel(QWidget* parent) : QFrame(parent), m_fontColor(look::kText) {}

void Panel::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void Panel::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void Panel::SetFontColor(const QColor& color) {
    m_fontColor = color;
    update();
}

void Panel::paintEvent(QPaintEvent* event) {
    // An invalid colour, the default, leaves the background unfilled.
    if (m_color.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }
    QFrame::paintEvent(event);
    if (!m_caption.isEmpty()) {
        QPainter painter(this);
        // A disabled panel draws its caption in the fixed disabled colour rather than its own font
        // colour.
        painter.setPen(isEnabled() ? m_fontColor : QColor(look::kTextDisabled));
        painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
}
