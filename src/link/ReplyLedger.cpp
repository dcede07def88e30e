#include "ReplyLedger.h"

#include "model/LUnitControl.h"

#include <algorithm>

namespace {

uint8_t CommandOf(const BSTM& frame) {
    return frame.size() > frame::kCommandOffset ? frame[frame::kCommandOffset] : 0;
}

// The first data byte of a whole frame, where it has one.
std::optional<uint8_t> FirstDataOf(const BSTM& frame) {
    if (frame.size() <= frame::kDataOffset || frame[frame::kLenOffset] < 2) {
        return std::nullopt;
    }
    return frame[frame::kDataOffset];
}

// How many numbered requests of this code there are (the chunks of an image or a preset, the
// preset names); the reply carries the request's number first. 0: the code is not numbered.
size_t NumberedCount(uint8_t request) {
    switch (request) {
    case cmd::kReadImageChunk:
    case cmd::kReadPresetChunk:
        return LUnitControl::kChunkCount;
    case cmd::kReadPresetName:
        return LUnitControl::kPresetCount;
    default:
        return 0;
    }
}

template <typename T> void Keep(std::deque<T>& latest, T value, size_t count) {
    latest.push_back(value);
    while (latest.size() > count) {
        latest.pop_front();
    }
}

// The longest of these times, plus half of it and at least the least margin.
ReplyLedger::Clock::duration WithMargin(ReplyLedger::Clock::duration longest) {
    return longest + std::max<ReplyLedger::Clock::duration>(longest / 2, ReplyLedger::kLeastMargin);
}

} // namespace

bool ReplyLedger::CouldAnswer(uint8_t request, uint8_t reply) {
    if (AnsweredWithData(request)) {
        return reply == request || (request == cmd::kReadImageChunk && reply == cmd::kImageChunkReply);
    }
    return reply == cmd::kAck || reply == request;
}

bool ReplyLedger::CouldAnswer(const BSTM& request, const BSTM& reply) {
    const uint8_t code = CommandOf(request);
    if (!CouldAnswer(code, CommandOf(reply))) {
        return false;
    }
    // A reply numbered for another of these requests answers that one. A number out of range
    // answers nothing at all: it is taken as the answer, whose layout it breaks.
    const size_t count = NumberedCount(code);
    const std::optional<uint8_t> asked = FirstDataOf(request);
    const std::optional<uint8_t> got = FirstDataOf(reply);
    return count == 0 || !asked || !got || *got >= count || *got == *asked;
}

bool ReplyLedger::AnsweredWithData(uint8_t request) {
    switch (request) {
    case cmd::kHello:
    case cmd::kIdentity:
    case cmd::kCurrentPreset:
    case cmd::kReadEeprom:
    case cmd::kPresetFlags:
    case cmd::kDownload:
    case cmd::kReadImageChunk:
    case cmd::kReadPresetChunk:
    case cmd::kReadPresetName:
    case cmd::kLockStatus:
    case cmd::kPassSubmit:
    case cmd::kLevels:
        return true;
    default:
        return false;
    }
}

void ReplyLedger::Written(const BSTM& request, uint64_t sequence, Clock::time_point at,
                          Clock::duration timeout) {
    m_waiting = WaitingRequest{request, sequence, at, 1, timeout};
    if (m_last) {
        m_nextWrittenAt = at;
    }
}

void ReplyLedger::Resent() {
    if (m_waiting) {
        ++m_waiting->writes;
    }
}

ReplyLedger::Outcome ReplyLedger::Take(const BSTM& reply, bool arrivedBeforeWrite,
                                       Clock::time_point arrivedAt) {
    if (m_waiting && !arrivedBeforeWrite && CouldAnswer(m_waiting->frame, reply)) {
        return Answer(reply, arrivedAt);
    }
    NoteExtra(reply, arrivedAt);
    return Outcome{reply, kAnswersNothing};
}

ReplyLedger::Clock::time_point ReplyLedger::SettledAt(const BSTM& next) const {
    // What may still come of the last answer is that answer again, or the same reply to a resend.
    if (m_waiting || !m_last || !CouldAnswer(next, m_last->answer)) {
        return Clock::time_point::min();
    }
    Clock::duration wait = Clock::duration::zero();
    if (m_last->resendAnswersDue > 0) {
        wait = AnswerWait(CommandOf(m_last->request), m_last->timeout);
    }
    if (m_last->copyDue && !m_last->copySeen) {
        wait = std::max(wait, CopyWait());
    }
    return wait > Clock::duration::zero() ? m_last->lastArrival + wait : Clock::time_point::min();
}

bool ReplyLedger::LineDoubles() const {
    return std::find(m_doubled.begin(), m_doubled.end(), true) != m_doubled.end() ||
           (m_last && m_last->copySeen);
}

ReplyLedger::Clock::duration ReplyLedger::CopyWait() const {
    const auto longest = std::max_element(m_copyGaps.begin(), m_copyGaps.end());
    return std::min(WithMargin(longest == m_copyGaps.end() ? Clock::duration::zero() : *longest),
                    kLongestCopyWait);
}

ReplyLedger::Clock::duration ReplyLedger::AnswerWait(uint8_t code, Clock::duration timeout) const {
    std::optional<Clock::duration> own;
    std::optional<Clock::duration> any;
    for (const AnswerTime& t : m_answerTimes) {
        any = std::max(any.value_or(t.took), t.took);
        if (t.code == code) {
            own = std::max(own.value_or(t.took), t.took);
        }
    }
    // A processor never timed on this link may take as long as the request may.
    const std::optional<Clock::duration> longest = own ? own : any;
    return longest ? std::min(WithMargin(*longest), timeout) : timeout;
}

ReplyLedger::Outcome ReplyLedger::Answer(const BSTM& reply, Clock::time_point arrivedAt) {
    const WaitingRequest request = *m_waiting;
    m_waiting.reset();
    const uint8_t code = CommandOf(request.frame);
    if (request.writes == 1) {
        Keep(m_answerTimes,
             AnswerTime{code, std::max(arrivedAt - request.writtenAt, Clock::duration::zero())}, kTimesKept);
    }
    if (m_last) {
        // Its copy, if any, came before this answer: the processor answers in order.
        Keep(m_doubled, m_last->copySeen, kDoublingMemory);
    }
    const bool copyDue = LineDoubles();
    m_last = Answered{request.frame, reply, arrivedAt, request.writes - 1, copyDue, false, request.timeout};
    m_nextWrittenAt.reset();
    return Outcome{reply, ReplyAnswers{code, request.sequence}};
}

void ReplyLedger::NoteExtra(const BSTM& reply, Clock::time_point arrivedAt) {
    if (!m_last || !CouldAnswer(m_last->request, reply)) {
        return; // a frame of the processor's own: it says nothing of the last answer
    }
    if (m_last->resendAnswersDue > 0) {
        --m_last->resendAnswersDue;
    } else if (!m_last->copySeen && reply == m_last->answer) {
        m_last->copySeen = true;
        // A processor may hold a copy back until the next request reaches it: the gap it shows
        // then is how long after that write it came.
        Clock::time_point since = m_last->lastArrival;
        if (m_nextWrittenAt && *m_nextWrittenAt > since && *m_nextWrittenAt <= arrivedAt) {
            since = *m_nextWrittenAt;
        }
        Keep(m_copyGaps, std::max(arrivedAt - since, Clock::duration::zero()), kTimesKept);
    } else {
        return; // nothing more of it was due
    }
    m_last->lastArrival = arrivedAt;
}
