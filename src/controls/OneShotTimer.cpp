/*
 * Keeps the interval and the enabled state apart from whether the inner QTimer is counting.
 * Restart derives the counting from both, and Expire applies the one-shot rule before calling the
 * handler.
 */
#include "controls/OneShotTimer.h"

OneShotTimer::OneShotTimer(QObject* parent) : QObject(parent) {
    // Short intervals (1 ms curve redraws) must not be stretched by coarse timer slack.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OneShotTimer::Expire);
}

void OneShotTimer::SetInterval(int milliseconds) {
    // An unchanged value returns early, so it does not restart a running count.
    if (milliseconds == m_interval) {
        return;
    }
    m_interval = milliseconds;
    Restart();
}

void OneShotTimer::SetEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    Restart();
}

void OneShotTimer::Restart() {
    m_timer.stop();
    // Stopping first makes every change start a fresh interval; an interval of 0 or less leaves
    // the timer stopped.
    if (m_enabled && m_interval > 0) {
        m_timer.start(m_interval);
    }
}

void OneShotTimer::Expire() {
    if (!m_repeating) {
        // The timer is disabled before the handler runs, so a SetEnabled(true) inside the handler
        // counts as a change and starts a new interval.
        m_enabled = false;
        m_timer.stop();
    }
    if (auto handler = m_onTimer) {
        handler(*this);
    }
}
