#pragma once

#include "LinkByteSink.h"
#include "LinkOwner.h"
#include "LinkProfile.h"
#include "LinkTransport.h"
#include "ReplyFramer.h"
#include "ReplyLedger.h"
#include "RequestQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// The engine behind every link: one worker thread writes frames, waits with a time-out counted
// from the write (stray bytes do not extend it; a frame left incomplete at the time-out is
// dropped), resends, builds replies from the received bytes and hands each reply to the owner.
// Requests come from the owner's thread through Submit; at most one is under way. Which reply
// answers it, and when the next one may go out, is the ReplyLedger's judgement: the engine tells
// it of every write and resend and of the time each reply's last byte arrived (as the transport
// read it). Once the request under way has its answer, the next one is written as soon as no
// further reply to the last can still come (its resends' answers, a copy on a line that doubles
// replies); every reply received before that write is handed over as answering nothing. A reply
// counts as received before the write when its opening 0x10 0x02 came before it.
//
// Always held by a shared_ptr: the worker keeps the engine alive, so a worker that outlives Close
// (stop limit passed) never touches freed memory; it no longer calls the owner either.
class LinkEngine final : public LinkByteSink, public std::enable_shared_from_this<LinkEngine> {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr uint32_t kDefaultTimeoutMs = 800;
    static constexpr int kDefaultRetries = 2;
    static constexpr uint32_t kKeepAliveIntervalMs = 2000;
    static constexpr uint32_t kStopLimitMs = 5000;
    // Received bytes not yet taken by the worker (it may be waiting for the owner meanwhile).
    static constexpr size_t kReceiveCapacity = 4096;

    LinkEngine(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, const LinkProfile& profile,
               int deviceId);
    ~LinkEngine();
    LinkEngine(const LinkEngine&) = delete;
    LinkEngine& operator=(const LinkEngine&) = delete;

    // Opens the transport and starts the worker; false when already open or once closed.
    bool Open();
    // Stops the worker and waits for it up to the stop limit (then event 5); releases the device.
    // False when a request handed over was never written or the worker did not end: AllWritten
    // tells beforehand whether a close now loses nothing.
    bool Close();
    // Hands one frame to the link: written at once when idle, else queued (append false: a value
    // request that may replace the one waiting, see RequestQueue). False when the link is not
    // open or the frame is empty or longer than the link's transmit buffer. A request taken gets
    // the next number of this link (1, 2, ...), written to `sequence` when asked; a reply names
    // the number of the request it answers (LinkReply::answers).
    bool Submit(BSTM frame, bool append, uint64_t* sequence = nullptr);
    // The owner has dispatched the reply it was given; the worker goes on.
    void ReplyHandled();

    // LinkByteSink: received bytes, from the transport's reader or from the owner.
    void Feed(std::span<const uint8_t> bytes, Clock::time_point arrivedAt) override;
    // The same, arrived now.
    void Feed(std::span<const uint8_t> bytes) { Feed(bytes, Clock::now()); }
    void TransportFailed() override;

    void SetTimeout(uint32_t ms) { m_timeoutMs = ms; }
    void SetRetries(int n) { m_retries = n; }
    void SetExtraResends(uint32_t n) { m_extraResends = n; }
    void SetKeepAliveSuspended(bool suspended) { m_keepAliveSuspended = suspended; }
    void SetDeviceId(int id) { m_deviceId = id; }
    void SetKeepAliveInterval(uint32_t ms);
    void SetStopLimit(uint32_t ms) { m_stopLimitMs = ms; }

    uint32_t Timeout() const { return m_timeoutMs; }
    int Retries() const { return m_retries; }
    // How long a request may go unanswered, its resends and quiet waits included, before the
    // link reports silence, at the time-out and resend count in force now.
    uint32_t SilenceLimitMs() const;
    uint32_t ExtraResends() const { return m_extraResends; }
    bool KeepAliveSuspended() const { return m_keepAliveSuspended; }
    int DeviceId() const { return m_deviceId; }
    uint32_t Generation() const { return m_generation; }
    const LinkProfile& Profile() const { return m_profile; }
    bool IsOpen() const;
    bool IsBusy() const;
    // The next request is handed over and waits until no further reply to the last one can come.
    bool IsSettling() const;
    size_t QueuedCount() const;
    // Every request handed over has been written: none is queued, held back until the last one
    // settles, or on its way to the device.
    bool AllWritten() const;
    size_t DroppedBytes() const;

private:
    void WorkerThread();
    uint64_t SubmitLocked(BSTM frame, bool append, Clock::time_point now);
    // Writes the request handed over last; with m_mutex held (released while writing).
    void WritePending(std::unique_lock<std::mutex>& lock);
    void WriteTransmitBuffer(bool resend);
    void ProcessReceived();
    // Hands one reply to the owner and waits until it was handled; when it answered the request
    // under way, the next one is taken from the queue.
    void DeliverReply(const BSTM& frame, bool arrivedBeforeWrite, Clock::time_point arrivedAt);
    // When the received byte at `position` (counted from the link's first) arrived.
    Clock::time_point ArrivalOf(uint64_t position) const;
    void SendNext(Clock::time_point now);
    void OnTimeout(std::unique_lock<std::mutex>& lock);
    void OnKeepAlive(Clock::time_point now);
    bool TakeExtraResend();
    uint8_t TransmitByte(size_t index) const;
    Clock::time_point ResendDeadline() const;

    bool PostReply(const BSTM& frame, uint32_t elapsedMs, ReplyAnswers answers);
    void PostEvent(LinkEventCode code, uint32_t value);
    void Trace(LinkTraceDir dir, const BSTM& bytes, bool resend);

    LinkOwner& m_owner;
    const std::shared_ptr<LinkTransport> m_transport;
    const LinkProfile m_profile;
    const uint32_t m_generation;

    // Settings written by the owner's thread, read by the worker at its next use.
    std::atomic<uint32_t> m_timeoutMs{kDefaultTimeoutMs};
    std::atomic<int> m_retries{kDefaultRetries};
    std::atomic<uint32_t> m_extraResends{0};
    std::atomic<bool> m_keepAliveSuspended{true};
    std::atomic<int> m_deviceId;
    std::atomic<uint32_t> m_keepAliveIntervalMs{kKeepAliveIntervalMs};
    std::atomic<uint32_t> m_stopLimitMs{kStopLimitMs};

    // Shared by both threads; never held while waiting for the owner or writing to the device.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;     // the worker's only wait
    std::condition_variable m_finished; // Close waits for the worker's end here
    bool m_open = false;
    bool m_started = false;
    bool m_closed = false;
    bool m_stop = false;
    bool m_workerEnded = false;
    bool m_busy = false;
    bool m_hasPending = false;
    bool m_awaitingOwner = false;
    bool m_settling = false; // the worker waits to write the request handed over
    bool m_writing = false;  // the worker writes a request for the first time
    bool m_transportFailed = false;
    bool m_hasStartTime = false;
    BSTM m_pending; // handed over, written once the last request has settled
    uint64_t m_pendingSequence = 0;
    uint64_t m_lastSequence = 0; // the number given last
    RequestQueue m_queue;
    // When received bytes arrived: each entry covers the bytes before `end` (counted from the
    // link's first received byte) not covered before.
    struct Arrival {
        uint64_t end = 0;
        Clock::time_point at;
    };
    BSTM m_received;
    std::vector<Arrival> m_receivedAt;
    uint64_t m_receivedCount = 0;
    size_t m_droppedBytes = 0;
    Clock::time_point m_startTime;
    // Start of the current wait for a reply: the last write, time-out or reply. Received bytes
    // that complete no frame do not move it.
    Clock::time_point m_lastActivity;
    Clock::time_point m_keepAliveDue;

    // The worker's own.
    BSTM m_transmit;
    uint64_t m_transmitSequence = 0;
    ReplyLedger m_ledger; // whether the request written last is answered
    // How many received bytes the framer had taken when the last request was written: a frame
    // whose 0x02 came at an earlier place began before it.
    uint64_t m_writtenAtByte = 0;
    bool m_spent = false; // reported silent: counted resends no longer write it
    int m_resendCount = 0;
    uint32_t m_silentWaits = 0;
    ReplyFramer m_framer;
    BSTM m_work;
    size_t m_workPos = 0;
    std::deque<Arrival> m_workAt; // from the one that covers the first byte the framer holds

    bool m_transportOpen = false; // owner's thread (and the destructor)
    std::thread m_thread;

    std::mutex m_ownerMutex;
    bool m_ownerGone = false;
};
