/*
 * Turns an Enter press into a button click through an event filter that ClickOnEnter hangs on the
 * watched widget. The filter swallows every Enter press, auto-repeats included, and clicks either
 * a push button focused in the same window or the given button. The filter is parented to the
 * watched widget, so it is deleted with it.
 */
#include "windowbase/EnterKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

bool IsEnter(const QKeyEvent& key) {
    // The keypad flag is masked off so that keypad Enter counts, while Enter with Shift or Ctrl
    // held passes on untouched.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EnterClicks final : public QObject {
public:
    EnterClicks(QWidget& watched, QAbstractButton& button) : QObject(&watched), m_button(&button) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !IsEnter(*static_cast<QKeyEvent*>(event))) {
            return QObject::eventFilter(watched, event);
        }
        // Repeats and a button already deleted are still swallowed, so the key never reaches the
        // control.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat() || m_button.isNull()) {
            return true;
        }
        // A push button the user tabbed to is the one Enter presses.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused != nullptr && focused != m_button && focused->window() == m_button->window()) {
            focused->click();
            return true;
        }
        m_button->click(); // a disabled button clicks nothing
        return true;
    }

private:
    // A QPointer, because the button may be destroyed before the watched widget that owns this
    // filter.
    QPointer<QAbstractButton> m_button;
};

} // namespace

void ClickOnEnter(QWidget& watched, QAbstractButton& button) {
    new EnterClicks(watched, button); // owned by the watched widget
}
