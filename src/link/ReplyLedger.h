#pragma once

#include "LinkTypes.h"
#include "model/LCmd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

// Which request a reply answers, and when the next request may go out. The link writes one request
// at a time, and writes the next only once no further reply to the last one can still come that
// could be taken for the next one's answer:
//  - after a resend, once every write of it has had its answer, or once this processor's own
//    answer time for that kind of request has passed since the last of them (its time-out where
//    that kind was never timed on this link);
//  - on a line seen doubling replies, once the last answer's copy has come, or once the longest
//    copy gap seen on this link has passed;
//  - otherwise, or where such a reply cannot answer the next request (a chunk of another number,
//    an acknowledge where levels are asked for), at once.
// So a reply that arrives before the next write answers nothing, and after the write the first
// reply that can answer the waiting request is its answer. What can answer is knowledge of the
// protocol, not of timing: the table in model/ReplyRules.h.
//
// Plain bookkeeping for the link's worker thread; not thread-safe. Times are the write of a
// request and the arrival of a reply's last byte, on one clock.
class ReplyLedger {
public:
    using Clock = std::chrono::steady_clock;

    // One reply to hand to the link's owner.
    struct Outcome {
        BSTM frame;
        ReplyAnswers answers;
    };

    // A line counts as doubling replies while one of its latest this-many answers came twice: a
    // line that stopped doubling costs at most this many waits for a copy.
    static constexpr size_t kDoublingMemory = 16;
    // How many of the latest copy gaps, and of the latest answer times of each kind of request,
    // the waits are taken from (the longest of them). Eight: one slow answer (a processor busy
    // writing its memory, a machine busy elsewhere) keeps lengthening the wait through the next
    // seven of its kind, so a slow spell is covered while it lasts, and the wait comes back down
    // after eight quick ones.
    static constexpr size_t kTimesKept = 8;
    // The wait for a copy or an answer is the longest such time seen, plus half of it, and at
    // least this much more. Arrivals are stamped by the thread that reads the device, as it reads
    // them (on USB too, before the user-interface thread hands the bytes on), and the link frames
    // every byte received before it writes: what the margin covers is the spread of the
    // processor's and the line's own times, and how late a reader thread wakes for bytes the
    // device already holds (well under a millisecond, a few on a busy machine).
    static constexpr Clock::duration kLeastMargin = std::chrono::milliseconds(5);
    // No copy is waited for longer than this, however late copies came.
    static constexpr Clock::duration kLongestCopyWait = std::chrono::milliseconds(500);

    // The request (a whole frame) was written for the first time; from now on it waits for its
    // answer. `timeout`: the link's time-out for it, the longest any wait for its extras may last.
    void Written(const BSTM& request, uint64_t sequence, Clock::time_point at, Clock::duration timeout);
    // The waiting request was written once more (a resend): one more answer to it can come.
    void Resent();
    // One complete reply; `arrivedBeforeWrite`: it began before the waiting request was written.
    Outcome Take(const BSTM& reply, bool arrivedBeforeWrite, Clock::time_point arrivedAt);
    // When the request `next` may be written: Clock::time_point::min() when no reply to the last
    // request that could answer it can still come.
    Clock::time_point SettledAt(const BSTM& next) const;

    // A request is written and not yet answered.
    bool Waiting() const { return m_waiting.has_value(); }
    // Some recent answer came twice.
    bool LineDoubles() const;
    // How long after an answer its copy is waited for on this link.
    Clock::duration CopyWait() const;
    // How long after an answer to a request of code `code` the answer to a resend of it is waited
    // for: the answer times of that code alone, at most `timeout`; `timeout` where that code was
    // never timed on this link (a processor that answered the first write late answers the
    // resend no later than the time-out after it).
    Clock::duration AnswerWait(uint8_t code, Clock::duration timeout) const;

private:
    struct WaitingRequest {
        BSTM frame;
        uint64_t sequence = 0;
        Clock::time_point writtenAt;
        int writes = 1;
        Clock::duration timeout;
    };
    // The request answered last, and what may still follow its answer.
    struct Answered {
        BSTM request;
        BSTM answer;
        Clock::time_point lastArrival; // of its answer or of the last extra of it
        int resendAnswersDue = 0;      // one to each write but the one answered
        bool copyDue = false;          // the line doubles: a copy of the answer may follow
        bool copySeen = false;
        Clock::duration timeout;
    };
    Outcome Answer(const BSTM& reply, Clock::time_point arrivedAt);
    // A reply that answers no request: an extra of the last answer, if it can be one.
    void NoteExtra(const BSTM& reply, Clock::time_point arrivedAt);

    std::optional<WaitingRequest> m_waiting;
    std::optional<Answered> m_last;
    std::deque<bool> m_doubled; // the latest answers before the last one, newest last: came twice
    std::deque<Clock::duration> m_copyGaps;
    // By request code, from a request's only write to its answer: one kind's times never push
    // out another's (level polls every 300 ms would soon leave no store's time).
    std::map<uint8_t, std::deque<Clock::duration>> m_answerTimes;
};
