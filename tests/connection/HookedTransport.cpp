/*
 * Wraps another transport and shows each write to a hook before passing it on. The hook can set
 * the link engine's wait for that write, or hold the frame back until the next write or
 * ReleaseHeld. Each write's command, time and wait are recorded for Writes. m_mutex guards this
 * state, and m_sendMutex keeps the sends to the inner transport in order.
 */
#include "HookedTransport.h"

#include "link/LinkEngine.h"

#include <algorithm>
#include <utility>

HookedTransport::HookedTransport(std::shared_ptr<LinkTransport> inner, Hook hook)
    : m_inner(std::move(inner)), m_hook(std::move(hook)) {}

bool HookedTransport::Open(LinkByteSink& sink) {
    {
        std::lock_guard lock(m_mutex);
        // The sink a link hands its transport is its engine, which outlives every write.
        m_engine = dynamic_cast<LinkEngine*>(&sink);
    }
    return m_inner->Open(sink);
}

bool HookedTransport::Send(std::span<const uint8_t> frame) {
    std::optional<BSTM> held;
    {
        std::lock_guard lock(m_mutex);
        const BSTM bytes(frame.begin(), frame.end());
        // Counts identical frames in a row: the first send is 1, and a resend of the same bytes is
        // 2.
        m_repeats = bytes == m_last ? m_repeats + 1 : 1;
        m_last = bytes;
        const LCmd request(bytes);
        const Clock::time_point at = Clock::now();
        const uint32_t wait = m_engine != nullptr ? m_engine->Timeout() : 0;
        const WriteAction action = m_hook ? m_hook(LinkWrite{request, m_repeats, wait}) : WriteAction{};
        if (action.waitMs && m_engine != nullptr) {
            // Before the write: the link counts its wait from the write's end.
            m_engine->SetTimeout(*action.waitMs);
        }
        // The recorded wait is the hook's, if it set one, and otherwise the link's.
        m_writes.push_back({request.GetCommand(), at, action.waitMs.value_or(wait)});
        if (action.holdBack) {
            m_held = bytes;
            // Returning true lets the link count the held frame as written, and wait for its
            // answer.
            return true;
        }
        held = std::exchange(m_held, std::nullopt);
    }
    // Sending happens outside m_mutex, so HoldsBack and Writes do not wait on the inner transport.
    std::lock_guard send(m_sendMutex);
    // If the held frame fails to send, this frame is not sent and the failure is returned.
    if (held && !m_inner->Send(*held)) {
        return false;
    }
    return m_inner->Send(frame);
}

bool HookedTransport::HoldsBack() const {
    std::lock_guard lock(m_mutex);
    return m_held.has_value();
}

void HookedTransport::ReleaseHeld() {
    std::optional<BSTM> held;
    {
        std::lock_guard lock(m_mutex);
        held = std::exchange(m_held, std::nullopt);
    }
    if (held) {
        std::lock_guard send(m_sendMutex);
        m_inner->Send(*held);
    }
}

void HookedTransport::Detach() {
    m_inner->Detach();
}

void HookedTransport::Close() {
    m_inner->Close();
}

bool HookedTransport::AtNominalRate() const {
    return m_inner->AtNominalRate();
}

std::vector<HookedTransport::Written> HookedTransport::Writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}
