#include "controls/Selector.h"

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

void Selector::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void Selector::Picked() {
    if (auto handler = m_onChange) {
        handler(*this);
    }
}
