#include "LinkEngine.h"

#include "LinkTrace.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace {

std::atomic<uint32_t> g_nextGeneration{1};

std::chrono::milliseconds Ms(uint32_t ms) {
    return std::chrono::milliseconds(ms);
}

uint32_t ElapsedMs(LinkEngine::Clock::duration d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    if (ms <= 0) {
        return 0;
    }
    constexpr auto kMax = std::numeric_limits<uint32_t>::max();
    return ms >= static_cast<int64_t>(kMax) ? kMax : static_cast<uint32_t>(ms);
}

} // namespace

LinkEngine::LinkEngine(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, const LinkProfile& profile,
                       int deviceId)
    : m_owner(owner), m_transport(std::move(transport)), m_profile(profile),
      m_generation(g_nextGeneration.fetch_add(1)), m_deviceId(deviceId), m_framer(profile.frameCheckFrom) {
    m_received.reserve(kReceiveCapacity);
    m_work.reserve(kReceiveCapacity);
    m_transmit.reserve(m_profile.transmitCapacity);
}

LinkEngine::~LinkEngine() {
    // Reached after Close, or on a late worker that outlived it: only now may the device go.
    if (m_transportOpen) {
        m_transport->Close();
    }
}

void LinkEngine::SetKeepAliveInterval(uint32_t ms) {
    m_keepAliveIntervalMs = ms;
    std::lock_guard lock(m_mutex);
    m_keepAliveDue = Clock::now() + Ms(ms);
    m_wake.notify_all();
}

bool LinkEngine::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool LinkEngine::IsBusy() const {
    std::lock_guard lock(m_mutex);
    return m_busy;
}

bool LinkEngine::IsSettling() const {
    std::lock_guard lock(m_mutex);
    return m_settling;
}

size_t LinkEngine::QueuedCount() const {
    std::lock_guard lock(m_mutex);
    return m_queue.Size();
}

bool LinkEngine::AllWritten() const {
    std::lock_guard lock(m_mutex);
    return m_queue.Empty() && !m_hasPending && !m_writing;
}

size_t LinkEngine::DroppedBytes() const {
    std::lock_guard lock(m_mutex);
    return m_droppedBytes;
}

bool LinkEngine::Open() {
    {
        std::lock_guard lock(m_mutex);
        if (m_open || m_started || m_closed) {
            return false;
        }
        // Set before the worker runs: a worker that ends at once must leave it cleared.
        m_open = true;
    }
    if (!m_transport->Open(*this)) {
        std::lock_guard lock(m_mutex);
        m_open = false;
        return false;
    }
    m_transportOpen = true;
    {
        std::lock_guard lock(m_mutex);
        const auto now = Clock::now();
        m_lastActivity = now;
        m_keepAliveDue = now + Ms(m_keepAliveIntervalMs);
        m_started = true;
    }
    try {
        m_thread = std::thread([self = shared_from_this()] { self->WorkerThread(); });
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(m_mutex);
            m_open = false;
            m_started = false;
        }
        m_transport->Detach();
        m_transport->Close();
        m_transportOpen = false;
        return false;
    }
    return true;
}

bool LinkEngine::Close() {
    std::unique_lock lock(m_mutex);
    if (m_closed) {
        return true;
    }
    m_closed = true;
    if (!m_started) {
        return true;
    }
    m_stop = true;
    // A request being written goes out whole; one held back or queued never will.
    bool allWritten = m_queue.Empty() && !m_hasPending;
    m_queue.Clear();
    m_wake.notify_all(); // also releases a worker that waits for the owner
    lock.unlock();
    m_transport->Detach();
    lock.lock();
    const bool ended = m_finished.wait_for(lock, Ms(m_stopLimitMs), [this] { return m_workerEnded; });
    lock.unlock();
    if (ended) {
        m_thread.join();
        m_transport->Close();
        m_transportOpen = false;
    } else {
        allWritten = false;
        // The worker is stuck in the device. It keeps the engine and the transport alive and
        // releases them when it ends; from here on it tells the owner nothing.
        m_thread.detach();
        PostEvent(LinkEventCode::StopTimedOut, 0);
    }
    std::lock_guard ownerLock(m_ownerMutex);
    m_ownerGone = true;
    return allWritten;
}

bool LinkEngine::Submit(BSTM frame, bool append, uint64_t* sequence) {
    if (frame.empty() || frame.size() > m_profile.transmitCapacity) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (!m_open || m_stop) {
        return false;
    }
    const uint64_t taken = SubmitLocked(std::move(frame), append, Clock::now());
    if (sequence != nullptr) {
        *sequence = taken;
    }
    return true;
}

uint64_t LinkEngine::SubmitLocked(BSTM frame, bool append, Clock::time_point now) {
    // Every Submit restarts the keep-alive interval.
    m_keepAliveDue = now + Ms(m_keepAliveIntervalMs);
    const uint64_t sequence = ++m_lastSequence;
    if (!m_busy) {
        m_busy = true;
        m_pending = std::move(frame);
        m_pendingSequence = sequence;
        m_hasPending = true;
        m_wake.notify_all();
        return sequence;
    }
    m_queue.Push(std::move(frame), append, sequence);
    return sequence;
}

void LinkEngine::ReplyHandled() {
    std::lock_guard lock(m_mutex);
    if (m_awaitingOwner) {
        m_awaitingOwner = false;
        m_wake.notify_all();
    }
}

void LinkEngine::Feed(std::span<const uint8_t> bytes, Clock::time_point arrivedAt) {
    std::lock_guard lock(m_mutex);
    if (!m_open || m_stop) {
        return;
    }
    // Bounded: bytes that find no room are dropped (a peer flooding a link whose owner is busy).
    const size_t room = kReceiveCapacity - m_received.size();
    const size_t taken = std::min(room, bytes.size());
    m_received.insert(m_received.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    m_droppedBytes += bytes.size() - taken;
    if (taken > 0) {
        m_receivedCount += taken;
        m_receivedAt.push_back(Arrival{m_receivedCount, arrivedAt});
        m_wake.notify_all();
    }
}

void LinkEngine::TransportFailed() {
    if (!m_profile.reportsPortFailure) {
        return; // a dead HID device or socket shows as silence
    }
    std::lock_guard lock(m_mutex);
    m_transportFailed = true;
    m_wake.notify_all();
}

LinkEngine::Clock::time_point LinkEngine::ResendDeadline() const {
    return m_lastActivity + Ms(m_timeoutMs);
}

void LinkEngine::WorkerThread() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_transportFailed) {
            lock.unlock();
            PostEvent(LinkEventCode::PortFailed, TransmitByte(frame::kSourceOffset));
            lock.lock();
            break;
        }
        // Every reply received so far is framed and handed over before the next request goes
        // out: whatever it is, it came before that request and cannot answer it.
        if (m_workPos < m_work.size() || m_framer.HoldsBack()) {
            lock.unlock();
            ProcessReceived();
            lock.lock();
            continue;
        }
        if (!m_received.empty()) {
            // Received bytes do not restart the wait: only a complete reply ends it, so a line
            // that keeps sending stray bytes cannot hold a request open for ever.
            m_work.swap(m_received);
            m_received.clear();
            m_workAt.insert(m_workAt.end(), m_receivedAt.begin(), m_receivedAt.end());
            m_receivedAt.clear();
            m_workPos = 0;
            continue;
        }
        const auto now = Clock::now();
        const Clock::time_point settledAt =
            m_hasPending ? m_ledger.SettledAt(m_pending) : Clock::time_point::min();
        if (m_hasPending && now >= settledAt) {
            WritePending(lock);
            continue;
        }
        if (m_ledger.Waiting() && now >= ResendDeadline()) {
            // The frame begun will not end in time: a whole frame inside it (the answer behind a
            // noise that began a frame with a long LEN) is still found before the time-out counts.
            if (!m_framer.Abandon()) {
                OnTimeout(lock);
            }
            continue;
        }
        if (now >= m_keepAliveDue) {
            OnKeepAlive(now);
            continue;
        }
        auto until = m_ledger.Waiting() ? std::min(ResendDeadline(), m_keepAliveDue) : m_keepAliveDue;
        if (m_hasPending) {
            // No further reply to the last request can come after this: the next one goes out.
            until = std::min(until, settledAt);
        }
        m_settling = m_hasPending;
        m_wake.wait_until(lock, until);
        m_settling = false;
    }
    m_open = false;
    m_workerEnded = true;
    m_finished.notify_all();
}

void LinkEngine::WritePending(std::unique_lock<std::mutex>& lock) {
    m_transmit = std::move(m_pending);
    m_transmitSequence = m_pendingSequence;
    m_pending = BSTM();
    m_hasPending = false;
    m_spent = false;
    m_resendCount = 0;
    m_silentWaits = 0;
    // Every received byte is framed by now: a frame whose 0x10 0x02 came among them began before
    // this request went out; a lone 0x10 or other noise says nothing of the next frame.
    m_writtenAtByte = m_framer.Taken();
    m_writing = true;
    lock.unlock();
    WriteTransmitBuffer(false);
    lock.lock();
    m_writing = false;
    // One reading once the frame is out: the time-out counts from it, and the answer time the
    // ledger learns holds the processor's time, not a write the device was slow to take.
    const Clock::time_point now = Clock::now();
    m_startTime = now;
    m_hasStartTime = true;
    m_lastActivity = now;
    m_ledger.Written(m_transmit, m_transmitSequence, now, Ms(m_timeoutMs));
}

void LinkEngine::WriteTransmitBuffer(bool resend) {
    Trace(LinkTraceDir::Write, m_transmit, resend);
    // A frame that fails to go out is noticed through the time-out, as a lost one would be.
    m_transport->Send(m_transmit);
}

void LinkEngine::ProcessReceived() {
    for (;;) {
        // Bytes of a dropped frame held back came before any not yet framed.
        bool complete = m_framer.Resume();
        if (!complete && m_workPos < m_work.size()) {
            complete = m_framer.Push(m_work[m_workPos++]);
        }
        if (complete) {
            DeliverReply(m_framer.Frame(), m_framer.StartAt() < m_writtenAtByte,
                         ArrivalOf(m_framer.LastByteAt()));
            return; // handed over one by one, each once the owner is done with the one before
        }
        if (m_workPos >= m_work.size()) {
            break;
        }
    }
    while (!m_workAt.empty() && m_workAt.front().end <= m_framer.OldestHeld()) {
        m_workAt.pop_front();
    }
}

LinkEngine::Clock::time_point LinkEngine::ArrivalOf(uint64_t position) const {
    for (const Arrival& arrival : m_workAt) {
        if (position < arrival.end) {
            return arrival.at;
        }
    }
    return Clock::now(); // not reached: every byte framed came with its time
}

void LinkEngine::DeliverReply(const BSTM& frame, bool arrivedBeforeWrite, Clock::time_point arrivedAt) {
    Trace(LinkTraceDir::Read, frame, false);
    const ReplyLedger::Outcome reply = m_ledger.Take(frame, arrivedBeforeWrite, arrivedAt);
    uint32_t elapsed = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_hasStartTime) {
            elapsed = ElapsedMs(arrivedAt - m_startTime);
        }
        m_awaitingOwner = true;
    }
    const bool posted = PostReply(reply.frame, elapsed, reply.answers);
    std::unique_lock lock(m_mutex);
    if (posted) {
        m_wake.wait(lock, [this] { return !m_awaitingOwner || m_stop; });
    }
    m_awaitingOwner = false;
    if (!m_stop && !reply.answers.Nothing()) {
        // A reply that answers nothing leaves the wait (and its time-out) as it was.
        SendNext(Clock::now());
    }
}

void LinkEngine::SendNext(Clock::time_point now) {
    // Called with m_mutex held, once the request under way was answered.
    m_lastActivity = now;
    if (m_hasPending) {
        return;
    }
    if (m_queue.Empty()) {
        m_busy = false;
        return;
    }
    m_pending = m_queue.PopFront(&m_pendingSequence);
    m_hasPending = true;
}

bool LinkEngine::TakeExtraResend() {
    uint32_t n = m_extraResends.load();
    while (n > 0) {
        if (m_extraResends.compare_exchange_weak(n, n - 1)) {
            return true;
        }
    }
    return false;
}

void LinkEngine::OnTimeout(std::unique_lock<std::mutex>& lock) {
    // Only a request that is written and not answered is resent or reported. Bytes of a frame
    // begun before the time-out are no reply to what comes next: dropped, so they cannot swallow
    // the start of the reply to the resend.
    m_lastActivity = Clock::now();
    m_framer.Reset();
    bool write = false;
    bool report = false;
    if (TakeExtraResend()) {
        write = !m_spent;
    } else if (m_resendCount < m_retries.load()) {
        write = !m_spent;
        ++m_resendCount;
    } else if (m_silentWaits < m_profile.silentWaitsBeforeReport) {
        ++m_silentWaits;
    } else {
        m_resendCount = 0;
        m_silentWaits = 0;
        m_spent = true; // later counted resends write nothing
        report = true;
    }
    if (write) {
        m_ledger.Resent();
    }
    if (!write && !report) {
        return;
    }
    lock.unlock();
    if (write) {
        WriteTransmitBuffer(true);
    } else {
        PostEvent(LinkEventCode::Silent, TransmitByte(frame::kDestinationOffset));
    }
    lock.lock();
    m_lastActivity = Clock::now();
}

void LinkEngine::OnKeepAlive(Clock::time_point now) {
    // Called with m_mutex held, every interval after the last Submit.
    const auto interval = Ms(std::max<uint32_t>(m_keepAliveIntervalMs, 1));
    if (!m_open || m_busy || !m_queue.Empty() || m_keepAliveSuspended) {
        while (m_keepAliveDue <= now) {
            m_keepAliveDue += interval;
        }
        return;
    }
    m_timeoutMs = m_profile.keepAliveTimeoutMs;
    const LCmd keepAlive(static_cast<uint8_t>(m_deviceId.load() & 0xFF), cmd::kKeepAlive);
    SubmitLocked(keepAlive.ToBytes(), false, now);
}

uint32_t LinkEngine::SilenceLimitMs() const {
    const uint64_t waits =
        static_cast<uint64_t>(std::max(m_retries.load(), 0)) + 1 + m_profile.silentWaitsBeforeReport;
    const uint64_t ms = waits * std::max<uint32_t>(m_timeoutMs.load(), 1);
    return static_cast<uint32_t>(std::min<uint64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

uint8_t LinkEngine::TransmitByte(size_t index) const {
    return index < m_transmit.size() ? m_transmit[index] : 0;
}

bool LinkEngine::PostReply(const BSTM& frame, uint32_t elapsedMs, ReplyAnswers answers) {
    LinkReply reply;
    reply.answers = answers;
    reply.generation = m_generation;
    reply.message = m_transport->AtNominalRate() ? WM_LINK_REPLY : WM_LINK_REPLY_SLOW;
    reply.frame = frame;
    reply.elapsedMs = elapsedMs;
    std::lock_guard lock(m_ownerMutex);
    if (m_ownerGone) {
        return false;
    }
    m_owner.PostLinkReply(std::move(reply));
    return true;
}

void LinkEngine::PostEvent(LinkEventCode code, uint32_t value) {
    std::lock_guard lock(m_ownerMutex);
    if (!m_ownerGone) {
        m_owner.PostLinkEvent(LinkEvent{m_generation, code, value});
    }
}

void LinkEngine::Trace(LinkTraceDir dir, const BSTM& bytes, bool resend) {
    if (resend && !m_profile.traceResends) {
        return;
    }
    LinkTraceRecord record;
    record.generation = m_generation;
    record.kind = m_profile.kind;
    record.dir = dir;
    record.resend = resend;
    record.bytes = link_trace::MaskSecrets(bytes);
    std::lock_guard lock(m_ownerMutex);
    if (!m_ownerGone) {
        m_owner.TraceLink(std::move(record));
    }
}
