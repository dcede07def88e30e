/*
 * Polls the levels on a repeating timer whose tick only calls the send callback given at
 * construction, and applies each reply by handing the host the named positions computed from the
 * data and the window's current inputs, one meter at a time.
 */
#include "connection/LevelMeterPoll.h"

#include "connection/LevelMeterHost.h"
#include "model/LevelMeters.h"

LevelMeterPoll::LevelMeterPoll(LevelMeterHost& host, std::function<void()> sendPoll)
    : m_host(host), m_sendPoll(std::move(sendPoll)) {
    m_timer.setObjectName(QStringLiteral("tmInLevelDet"));
    m_timer.SetInterval(kIntervalMs);
    m_timer.SetRepeating(true);
    m_timer.SetOnTimer([this](OneShotTimer&) { m_sendPoll(); });
}

void LevelMeterPoll::Start() {
    m_timer.SetEnabled(true);
}

void LevelMeterPoll::Stop() {
    m_timer.SetEnabled(false);
}

void LevelMeterPoll::OnLevelReply(std::span<const uint8_t> data) {
    // The inputs are read anew for every reply, so a channel chosen on a page shows from the next
    // reply on.
    for (const MeterPosition& meter : ApplyLevelReply(data, m_host.GetLevelMeterInputs())) {
        if (!m_host.SetMeterPosition(meter.name, meter.position)) {
            return;
        }
    }
}

void LevelMeterPoll::ClearMeters() {
    for (const MeterPosition& meter : ClearMeterPositions()) {
        if (!m_host.SetMeterPosition(meter.name, meter.position)) {
            return;
        }
    }
}
