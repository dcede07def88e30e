#pragma once

#include "controls/OneShotTimer.h"

#include <cstdint>
#include <functional>
#include <span>

class LevelMeterHost;

// The level meters while a processor is online: the repeating poll tmInLevelDet asks for the
// levels every 300 ms, and each level reply sets the meters and lamps, found by name through the
// host. ClearMeters darkens them all.
class LevelMeterPoll {
public:
    static constexpr int kIntervalMs = 300;

    // sendPoll submits the level request 0x40 (append 0) to the open link.
    LevelMeterPoll(LevelMeterHost& host, std::function<void()> sendPoll);

    void Start();
    void Stop();
    bool IsRunning() const { return m_timer.IsEnabled(); }

    // The data of a level reply. A reply too short to decode sets nothing; a meter the window does
    // not have ends the reply's handling there, the meters set before keep their positions.
    void OnLevelReply(std::span<const uint8_t> data);
    // Every meter and lamp to 0, in order, up to the first that the window does not have.
    void ClearMeters();

    OneShotTimer& Timer() { return m_timer; }
    const OneShotTimer& Timer() const { return m_timer; }

private:
    LevelMeterHost& m_host;
    std::function<void()> m_sendPoll;
    OneShotTimer m_timer;
};
