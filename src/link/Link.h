#pragma once

#include "LinkEngine.h"
#include "LinkOwner.h"
#include "LinkProfile.h"
#include "LinkTransport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// One connection to a processor. The owner's thread opens and closes it, submits requests and
// changes its settings; replies and events come back through the LinkOwner. A link serves one
// device for its whole life and is never reopened.
class Link {
public:
    virtual ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool Open();
    // See LinkEngine::Close.
    bool Close();
    // `sequence`: see LinkEngine::Submit.
    bool Submit(BSTM frame, bool append, uint64_t* sequence = nullptr);
    void ReplyHandled();
    // Received bytes for links whose owner reads the device (any thread, any length), with the
    // time the device's reader read them.
    void Feed(std::span<const uint8_t> bytes, LinkEngine::Clock::time_point arrivedAt);
    // The same, read just now.
    void Feed(std::span<const uint8_t> bytes);

    void SetTimeout(uint32_t ms);
    void SetRetries(int n);
    void SetExtraResends(uint32_t n);
    void SetKeepAliveSuspended(bool suspended);
    void SetDeviceId(int id);
    // Shortened by tests; 2000 ms and 5000 ms otherwise.
    void SetKeepAliveInterval(uint32_t ms);
    void SetStopLimit(uint32_t ms);

    uint32_t Timeout() const;
    int Retries() const;
    // How long a request may go unanswered (resends included) before the link reports silence.
    uint32_t SilenceLimitMs() const;
    bool IsOpen() const;
    bool IsBusy() const;
    // See LinkEngine::IsSettling.
    bool IsSettling() const;
    size_t QueuedCount() const;
    // See LinkEngine::AllWritten.
    bool AllWritten() const;
    size_t DroppedBytes() const;
    uint32_t Generation() const;
    LinkKind Kind() const;

protected:
    Link(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, const LinkProfile& profile,
         int deviceId);

private:
    std::shared_ptr<LinkEngine> m_engine;
};
