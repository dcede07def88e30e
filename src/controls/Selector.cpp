#include "controls/Selector.h"

#include <QPainter>
#include <QPen>
#include <QWheelEvent>

Selector::Selector(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setEditable(false);
    // activated() comes from the user only; currentIndexChanged would also report code.
    connect(this, &QComboBox::activated, this, &Selector::Picked);
}

void Selector::SetItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void Selector::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

void Selector::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // The box's own look (a style sheet with a border) draws no focus: the mark of a focused
    // button, in the box's text colour, inside the border.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, foregroundRole()));
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
}

void Selector::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void Selector::Picked() {
    if (auto handler = m_onChange) {
        handler(*this);
    }
}
