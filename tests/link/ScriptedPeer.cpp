/*
 * Records each request with its arrival time under one mutex, wakes any thread blocked in
 * WaitForRequests, and answers through the current responder, which starts as Acknowledge. The
 * responder is copied under the lock and called after the lock is released, so a slow responder
 * never holds up recording or SetResponder.
 */
#include "ScriptedPeer.h"

ScriptedPeer::ScriptedPeer() : m_responder(&ScriptedPeer::Acknowledge) {}

void ScriptedPeer::SetResponder(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

BSTM ScriptedPeer::OnRequest(const BSTM& request) {
    Responder responder;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({request, Clock::now()});
        responder = m_responder;
        m_changed.notify_all();
    }
    return responder ? responder(request) : BSTM();
}

std::vector<ScriptedPeer::Request> ScriptedPeer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool ScriptedPeer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_requests.size() >= count; });
}

BSTM ScriptedPeer::Acknowledge(const BSTM& request) {
    if (request.size() < frame::kMinSize) {
        return {};
    }
    // The reply carries the request's command byte at offset 5. Source and destination are
    // rewritten after ToBytes, so the trailing XOR is computed again over every byte before it.
    BSTM reply = LCmd(0, request[5]).ToBytes();
    reply[2] = request[3]; // source: the processor addressed
    reply[3] = 0;
    uint8_t x = 0;
    for (size_t i = 0; i + 1 < reply.size(); ++i) {
        x ^= reply[i];
    }
    reply.back() = x;
    return reply;
}
