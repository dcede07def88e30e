#pragma once

#include "link/Link.h"
#include "link/LinkOwner.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A link owner for tests. Replies are dispatched on a thread of its own (the stand-in for the
// main window's thread), which then calls ReplyHandled on the attached link unless replies are
// held. Everything is recorded with the time it arrived.
class RecordingOwner final : public LinkOwner {
public:
    using Clock = std::chrono::steady_clock;
    template <typename T> struct Timed {
        T item;
        Clock::time_point at;
    };

    RecordingOwner();
    ~RecordingOwner() override;

    // The link whose replies are released; null detaches (and waits for a dispatch under way).
    void Attach(Link* link);
    // Held replies stay with the owner until ReleaseHeld.
    void SetHold(bool hold);
    void ReleaseHeld();
    // Runs on the dispatch thread for every reply, before the link is released.
    void SetOnReply(std::function<void(const LinkReply&)> onReply);

    void PostLinkReply(LinkReply reply) override;
    void PostLinkEvent(LinkEvent event) override;
    void TraceLink(LinkTraceRecord record) override;

    std::vector<Timed<LinkReply>> Replies() const;
    std::vector<Timed<LinkEvent>> Events() const;
    std::vector<LinkTraceRecord> Traces() const;
    bool WaitForReplies(size_t count, std::chrono::milliseconds limit) const;
    bool WaitForEvents(size_t count, std::chrono::milliseconds limit) const;

private:
    void Dispatch();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Timed<LinkReply>> m_replies;
    std::vector<Timed<LinkEvent>> m_events;
    std::vector<LinkTraceRecord> m_traces;
    std::deque<LinkReply> m_toDispatch;
    std::function<void(const LinkReply&)> m_onReply;
    bool m_hold = false;
    size_t m_held = 0;
    bool m_stop = false;

    std::mutex m_linkMutex; // held while the dispatch thread uses m_link
    Link* m_link = nullptr;
    std::thread m_thread;
};
