#pragma once

#include "controls/Tagged.h"

#include <functional>

#include <QObject>
#include <QTimer>

// A timer with the enabling rules the editor's code was written for:
// - SetEnabled(true) on an enabled timer does nothing: it does not restart the interval. To
//   restart it (keep-alive, watchdogs), disable and enable it again.
// - SetInterval() with a new value restarts an enabled timer; an interval of 0 or less keeps it
//   from running while it stays enabled.
// - One-shot (the default): at expiry the timer disables itself, then runs the handler. This is
//   what every one-shot handler did as its first step, so handlers may still disable it (no-op)
//   or enable it again (a new interval starts).
// - Repeating (SetRepeating(true), the level poll): the handler runs at every interval until the
//   timer is disabled.
// A timer starts disabled, with an interval of 1000 ms.
class OneShotTimer : public QObject, public Tagged {
    Q_OBJECT

public:
    using TimerHandler = std::function<void(OneShotTimer& sender)>;

    explicit OneShotTimer(QObject* parent = nullptr);

    int GetInterval() const { return m_interval; }
    void SetInterval(int milliseconds);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsRepeating() const { return m_repeating; }
    void SetRepeating(bool repeating) { m_repeating = repeating; }
    // True while an interval is being counted.
    bool IsRunning() const { return m_timer.isActive(); }
    // Milliseconds until the next expiry, -1 when not running.
    int GetRemainingTime() const { return m_timer.remainingTime(); }

    void SetOnTimer(TimerHandler handler) { m_onTimer = std::move(handler); }

private:
    void Restart();
    void Expire();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = false;
    bool m_repeating = false;
    TimerHandler m_onTimer;
};
