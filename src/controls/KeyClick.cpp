/*
 * Turns key events into steps for a command control, remembering only whether a Space press began
 * on the control.
 */
#include "controls/KeyClick.h"

#include <QKeyEvent>

KeyClick::Step KeyClick::OnPress(const QKeyEvent& event, bool otherPressHeld) {
    // The keypad modifier is masked out so Enter on the numeric keypad still counts.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return Step::NotTaken;
    }
    switch (event.key()) {
    case Qt::Key_Space:
        // Repeats, and a Space pressed while the mouse holds a press, are swallowed without arming
        // a click.
        if (event.isAutoRepeat() || otherPressHeld) {
            return Step::Taken;
        }
        m_spaceDown = true;
        return Step::Pressed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is refused while Space is armed, so one command cannot run for both keys.
        return !event.isAutoRepeat() && !otherPressHeld && !m_spaceDown ? Step::Click : Step::Taken;
    default:
        return Step::NotTaken;
    }
}

KeyClick::Step KeyClick::OnRelease(const QKeyEvent& event) {
    // A release counts only when its press was armed here.
    if (!m_spaceDown || event.key() != Qt::Key_Space || event.isAutoRepeat()) {
        return Step::NotTaken;
    }
    m_spaceDown = false;
    return Step::Click;
}

bool KeyClick::Cancel() {
    // The result tells whether an armed press was dropped.
    const bool held = m_spaceDown;
    m_spaceDown = false;
    return held;
}
