#include "controls/Label.h"

#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

Label::Label(QWidget* parent) : Label(QString(), parent) {}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(caption);
}

void Label::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Label::Click() {
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

void Label::SetOnMouseMove(MouseHandler handler) {
    m_onMouseMove = std::move(handler);
    setMouseTracking(static_cast<bool>(m_onMouseMove));
}

void Label::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
    }
    if (auto handler = m_onMouseDown) {
        handler(*this, *event);
    }
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent* event) {
    if (auto handler = m_onMouseMove) {
        handler(*this, *event);
    }
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == Qt::LeftButton && m_leftDown && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_leftDown = false;
    }
    event->accept();
    // The click comes before the release handler, the order the handlers were written for.
    if (click) {
        const QPointer<Label> alive(this);
        Click();
        if (alive.isNull()) {
            return;
        }
    }
    if (auto handler = m_onMouseUp) {
        handler(*this, *event);
    }
}
