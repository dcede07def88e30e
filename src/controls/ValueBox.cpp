/*
 * A centred line edit that passes each key press to an optional key-down handler before normal
 * editing, and reports losing the focus to an optional exit handler. Focus lost through window
 * deactivation, a popup or the menu bar does not count as an exit. SendEndKey sends a made-up End
 * press through keyPressEvent, so the handler sees it too.
 */
#include "controls/ValueBox.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>

ValueBox::ValueBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
}

void ValueBox::SendEndKey() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

QSize ValueBox::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    const QFontMetrics metrics(font());
    // The width is the sample text's advance plus 12 pixels, or half the default width when that
    // is larger.
    return QSize(std::max(base.width() / 2, metrics.horizontalAdvance(QStringLiteral("-680.000 ms")) + 12),
                 base.height());
}

void ValueBox::keyPressEvent(QKeyEvent* event) {
    if (auto handler = m_onKeyDown) {
        int key = event->key();
        // The handler may destroy the box. The guard turns null then, so neither the event nor the
        // base class is touched afterwards.
        const QPointer<ValueBox> alive(this);
        handler(*this, key, event->modifiers());
        if (alive.isNull()) {
            return;
        }
        // A key set to 0 means the handler swallowed it, and the box does no editing of its own.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ValueBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        break;
    }
    if (auto handler = m_onExit) {
        handler(*this);
    }
}
