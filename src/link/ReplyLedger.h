#pragma once

#include "model/LCmd.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Which request a reply answers. The link writes one request at a time and waits for its answer;
// this decides, for every complete reply, whether it is that answer. A processor may send more than
// one reply to a request: one to each write of it (a resent request whose first answer was only
// late), and a line may double a frame. Such an extra names no request: an acknowledge (0x01)
// looks like the answer to whatever was written next. What can be known decides first:
//  - a reply whose last byte arrived before the request was written cannot answer it;
//  - a reply of a code the request never gets cannot answer it (see CouldAnswer);
//  - a reply with nothing outstanding answers nothing.
// A processor answers in order, so the extras of an answer come before the next request's answer,
// and they follow their original within moments. On a line seen doubling replies, a reply that
// repeats the last answer's data (a chunk, a name) while another request waits is its copy. Where
// none of this can tell, a reply that could be such an extra of the last answer (an answer to one
// of its resends, or the same frame again on a line seen doubling replies) is held:
//  - the next reply that can answer shows it was the extra (it is handed on as answering nothing);
//  - where the extra is sure to come (a line that doubled every recent answer, however long the
//    copy takes; the answer to a resend of a request whose first answer came late, long after
//    that resend), the held reply waits for that next reply, through the request's time-outs and
//    resends, and only when the link would give up is it the answer after all;
//  - so does an acknowledge that repeats the last answer while a request waits that the processor
//    answers with data (see AnsweredWithData): that answer is still to come, however the times
//    fall on a busy machine;
//  - otherwise a reply that comes far sooner than any copy came on this link is the answer at
//    once, one that comes later than any could is the answer too, and one between waits only as
//    long as an extra could still come (the copy gaps seen) and as long as this processor usually
//    takes to answer; then it is the answer. An answer that is merely the same frame as the last
//    one costs moments, never a time-out.
//
// Plain bookkeeping for the link's worker thread; not thread-safe. Times are the arrival of a
// reply's last byte and the write of a request, on one clock.
class ReplyLedger {
public:
    using Clock = std::chrono::steady_clock;

    // One reply to hand to the link's owner.
    struct Outcome {
        BSTM frame;
        // Code and number of the request it answers; -1 and 0 when it answers none.
        int answers = -1;
        uint64_t sequence = 0;
    };

    // How many recent answers tell whether the line doubles replies; how many of the latest must
    // all have come twice for a copy to be sure.
    static constexpr size_t kHistory = 16;
    static constexpr size_t kSureRun = 8;
    // How long a copy may follow its original before any copy gap was seen, the least time the
    // answers to a resend are waited for after the first answer, and the longest any reply is held
    // for a while only.
    static constexpr Clock::duration kFirstCopyWindow = std::chrono::milliseconds(20);
    static constexpr Clock::duration kResendWindow = std::chrono::milliseconds(50);
    static constexpr Clock::duration kLongestWindow = std::chrono::milliseconds(500);

    // Whether a reply of code `reply` can be the answer to a request of code `request`: its
    // acknowledge, an echo or its data under the same code, or an image chunk for its request.
    static bool CouldAnswer(int request, uint8_t reply);
    // Whether the processor answers a request of code `request` with data of its own (a level
    // reply, a name, a chunk) rather than an acknowledge.
    static bool AnsweredWithData(int request);

    // The request (a whole frame) was written for the first time; it is the one waiting for its
    // answer from now on.
    void Written(const BSTM& request, uint64_t sequence, Clock::time_point at);
    // The waiting request was written once more (a resend): one more answer to it can come.
    void Resent(Clock::time_point at);
    // One complete reply; `arrivedBeforeWrite`: its last byte was received before the waiting
    // request was written. Returns what to hand over, in order: nothing while the reply is held,
    // a held extra before the answer that shows it was one.
    std::vector<Outcome> Take(const BSTM& reply, bool arrivedBeforeWrite, Clock::time_point arrivedAt);
    // When a reply held for a while only is the answer; null when none such is held.
    std::optional<Clock::time_point> HoldUntil() const;
    // That while is over (or the request's time-out came first): the held reply is the answer.
    std::optional<Outcome> Expire();
    // The waiting request's time-out passed while a reply was held until the next one: it is
    // resent or waited on.
    void TimedOut();
    // The link gives up waiting: a held reply is the answer after all. Null when none is held.
    std::optional<Outcome> GiveUp();

    // A request is written and not yet answered.
    bool Waiting() const { return m_waiting.has_value(); }
    bool Holding() const { return m_held.has_value(); }
    // The recent answers all came twice: a copy of each answer is sure to follow it.
    bool CopiesSure() const;
    // Some recent answer came twice.
    bool LineDoubles() const;
    // How long after the last answer, its last extra or the next write another extra of it can
    // still come.
    Clock::duration CopyWindow() const;

private:
    struct WaitingRequest {
        BSTM frame;
        uint64_t sequence = 0;
        Clock::time_point writtenAt;
        Clock::time_point lastWriteAt;
        int writes = 1;
    };
    // The request answered last and what may still follow its answer.
    struct Answered {
        BSTM request;
        BSTM answer;
        Clock::time_point lastArrival; // of its answer or of the last extra of it
        int resendAnswersDue = 0;      // one to each write but the answered one
        // The answer came long after the last write: the processor was late, not the first write
        // lost, so the answers to the resends are sure to follow.
        bool resendAnswersSure = false;
        bool copySeen = false;
    };
    struct Held {
        BSTM frame;
        Clock::time_point arrivedAt;
        bool resendAnswer = false; // held as the answer to a resend of the last request, not a copy
        std::optional<Clock::time_point> until; // null: until the next reply
        bool pastTimeout = false;
    };

    std::optional<Held> HoldFor(const BSTM& reply, Clock::time_point arrivedAt) const;
    // What an extra of the last answer follows within moments: that answer, its last extra, or the
    // write of the request now waiting, whichever came last before `arrivedAt`.
    Clock::time_point ExtraSince(Clock::time_point arrivedAt) const;
    // The reply repeats the last answer's data while another request waits: a copy for sure.
    bool RepeatsDataForAnotherRequest(const BSTM& reply) const;
    Outcome Answer(const BSTM& reply, Clock::time_point arrivedAt);
    // A reply that answers nothing: an extra of the last answer if it can be one.
    void NoteExtra(const BSTM& reply, Clock::time_point arrivedAt);
    // A held reply shown to be an extra by the reply after it.
    void ConfirmExtra(const Held& held);
    void NoteCopyGap(Clock::duration gap);
    Clock::duration UsualTurnaround() const;

    std::optional<WaitingRequest> m_waiting;
    std::optional<Answered> m_last;
    std::optional<Held> m_held;
    std::deque<bool> m_doubled;                // the latest answers, newest last: came twice
    std::deque<Clock::duration> m_copyGaps;    // between an answer and its copy, latest ones
    std::deque<Clock::duration> m_turnarounds; // from a first write to its answer, latest ones
};
