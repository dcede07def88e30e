/*
 * Sets or clears Qt's stays-on-top hint on a window to match its opener, which is the active modal
 * widget or else the active window. m_given records whether the hint that is now set was set here.
 */
#include "windowbase/OpenerOnTop.h"

#include <QApplication>
#include <QWidget>

void OpenerOnTop::Follow(QWidget& window) {
    const QWidget* opener = QApplication::activeModalWidget();
    if (opener == nullptr) {
        opener = QApplication::activeWindow();
    }
    const bool openerOnTop =
        opener != nullptr && opener != &window && opener->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // For example, with an opener that stays on top and m_given false, the hint is set and m_given
    // becomes true. A later Follow with a plain opener clears the hint again.
    if (openerOnTop == m_given || (!m_given && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint))) {
        return; // as it is, or on top by its own design
    }
    window.setWindowFlag(Qt::WindowStaysOnTopHint, openerOnTop);
    m_given = openerOnTop;
}

void OpenerOnTop::Give(QWidget& window) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return; // given already, or its own
    }
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_given = true;
}
