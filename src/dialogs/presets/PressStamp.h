#pragma once

#include <QPoint>
#include <Qt>
#include <QtGlobal>

class QMouseEvent;

// A press of a mouse button as the display server stamped it: the button, the spot on the screen
// and the time on the server's clock. Only these tell whether a later press is the second of a
// double click begun by this one; how late the editor gets to either event tells nothing.
class PressStamp {
public:
    explicit PressStamp(const QMouseEvent& press);

    // True when `press` is the second press of a double click begun by this one, paired as Qt pairs
    // them: the same button, stamped less than the double-click interval later, within the
    // double-click distance of this one's spot. A press stamped before this one is none.
    bool IsDoubledBy(const QMouseEvent& press) const;

private:
    Qt::MouseButton m_button;
    QPoint m_spot;
    quint64 m_time;
};
