#pragma once

#include "model/LCmd.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The processor's side of a link test: records every request the link wrote and answers it as
// the test scripts (by default with an acknowledge of the same command; an empty answer is
// silence).
class ScriptedPeer {
public:
    using Clock = std::chrono::steady_clock;
    using Responder = std::function<BSTM(const BSTM& request)>;
    struct Request {
        BSTM frame;
        Clock::time_point at;
    };

    ScriptedPeer();

    void SetResponder(Responder responder);
    void SetSilent() {
        SetResponder([](const BSTM&) { return BSTM(); });
    }
    // Records a request and returns the answer to write back.
    BSTM OnRequest(const BSTM& request);

    std::vector<Request> Requests() const;
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit) const;

    // The reply a processor gives: its own address as the source, the request's command.
    static BSTM Acknowledge(const BSTM& request);

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Request> m_requests;
    Responder m_responder;
};

// Device 1's gain request for channel ch, the request the link tests submit.
inline BSTM GainRequest(uint8_t ch, uint16_t code) {
    return CM_MCS_GAIN(1, ch, code).ToBytes();
}
