/*
 * Implements a link owner that records every reply, event and trace, and hands replies to its own
 * dispatch thread, started in the constructor and joined in the destructor. PostLinkReply records
 * and queues a reply. Dispatch takes one reply at a time, runs the callback, then calls
 * ReplyHandled on the attached link, or counts the reply for ReleaseHeld when holding. m_mutex
 * guards the records, queue and settings. m_linkMutex guards the link pointer and is held across
 * each callback and release.
 */
#include "RecordingOwner.h"

// m_thread is declared last, so Dispatch starts only after every other member is built.
RecordingOwner::RecordingOwner() : m_thread(&RecordingOwner::Dispatch, this) {}

RecordingOwner::~RecordingOwner() {
    {
        std::lock_guard lock(m_mutex);
        // The stop flag is set under the lock, so Dispatch cannot miss the wake-up. Replies still
        // queued are not dispatched.
        m_stop = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void RecordingOwner::Attach(Link* link) {
    std::lock_guard lock(m_linkMutex);
    m_link = link;
}

void RecordingOwner::SetHold(bool hold) {
    std::lock_guard lock(m_mutex);
    m_hold = hold;
}

void RecordingOwner::ReleaseHeld() {
    size_t held = 0;
    {
        std::lock_guard lock(m_mutex);
        held = m_held;
        m_held = 0;
    }
    std::lock_guard lock(m_linkMutex);
    // If no link is attached the loop stops, and the held count was already cleared.
    for (size_t i = 0; i < held && m_link != nullptr; ++i) {
        m_link->ReplyHandled();
    }
}

void RecordingOwner::SetOnReply(std::function<void(const LinkReply&)> onReply) {
    std::lock_guard lock(m_mutex);
    m_onReply = std::move(onReply);
}

void RecordingOwner::PostLinkReply(LinkReply reply) {
    std::lock_guard lock(m_mutex);
    // One copy goes to the record and the other to the queue. The notify wakes both Dispatch and
    // WaitForReplies.
    m_replies.push_back({reply, Clock::now()});
    m_toDispatch.push_back(std::move(reply));
    m_changed.notify_all();
}

void RecordingOwner::PostLinkEvent(LinkEvent event) {
    std::lock_guard lock(m_mutex);
    m_events.push_back({event, Clock::now()});
    m_changed.notify_all();
}

void RecordingOwner::TraceLink(LinkTraceRecord record) {
    std::lock_guard lock(m_mutex);
    // No notify: nothing waits on traces.
    m_traces.push_back(std::move(record));
}

void RecordingOwner::Dispatch() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_toDispatch.empty(); });
        if (m_stop) {
            return;
        }
        const LinkReply reply = std::move(m_toDispatch.front());
        m_toDispatch.pop_front();
        // The callback and hold flag are copied under the lock, so this reply sees one consistent
        // setting even if a test changes it meanwhile.
        const auto onReply = m_onReply;
        const bool hold = m_hold;
        if (hold) {
            // Held replies are counted whatever their generation.
            ++m_held;
        }
        // m_mutex is released during the callback and release, so they can post to this owner
        // without deadlocking.
        lock.unlock();
        {
            std::lock_guard linkLock(m_linkMutex);
            if (onReply) {
                onReply(reply);
            }
            // A reply of a link that is gone is dropped by its generation.
            if (!hold && m_link != nullptr && m_link->Generation() == reply.generation) {
                m_link->ReplyHandled();
            }
        }
        lock.lock();
    }
}

std::vector<RecordingOwner::Timed<LinkReply>> RecordingOwner::Replies() const {
    std::lock_guard lock(m_mutex);
    // Callers get a copy and read it without holding the lock.
    return m_replies;
}

std::vector<RecordingOwner::Timed<LinkEvent>> RecordingOwner::Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<LinkTraceRecord> RecordingOwner::Traces() const {
    std::lock_guard lock(m_mutex);
    return m_traces;
}

bool RecordingOwner::WaitForReplies(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    // The total recorded is counted, not replies since the call, and the result is false if count
    // is not reached within limit.
    return m_changed.wait_for(lock, limit, [&] { return m_replies.size() >= count; });
}

bool RecordingOwner::WaitForEvents(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_events.size() >= count; });
}
