/*
 * Paints nothing of its own; each paint runs the handler given to SetOnPaint.
 */
#include "form/PaintBox.h"

#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::SetOnPaint(PaintHandler handler) {
    m_onPaint = std::move(handler);
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    // The handler is copied first, so a handler that calls SetOnPaint while painting does not
    // destroy itself mid-call.
    if (auto handler = m_onPaint) {
        QPainter painter(this);
        handler(*this, painter);
    }
}
