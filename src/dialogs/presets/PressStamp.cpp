/*
 * Records a press's button, screen spot and timestamp, then pairs a later press with it. It uses
 * the platform's double-click interval and distance from QStyleHints, so the pairing does not
 * depend on when the events reach the editor.
 */
#include "dialogs/presets/PressStamp.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

PressStamp::PressStamp(const QMouseEvent& press)
    : m_button(press.button()), m_spot(press.globalPosition().toPoint()), m_time(press.timestamp()) {}

bool PressStamp::IsDoubledBy(const QMouseEvent& press) const {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const quint64 time = press.timestamp();
    // The earlier-time test also keeps the unsigned subtraction from wrapping. With a 400 ms
    // interval, a press 399 ms later pairs and one 400 ms later does not.
    if (press.button() != m_button || time < m_time ||
        time - m_time >= static_cast<quint64>(hints->mouseDoubleClickInterval())) {
        return false;
    }
    const QPoint spot = press.globalPosition().toPoint();
    const int slack = hints->mouseDoubleClickDistance();
    // The distance is checked on each axis separately, so the area is a square around the first
    // spot.
    return std::abs(spot.x() - m_spot.x()) <= slack && std::abs(spot.y() - m_spot.y()) <= slack;
}
