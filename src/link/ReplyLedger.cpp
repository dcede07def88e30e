#include "ReplyLedger.h"

#include "model/ReplyRules.h"

#include <algorithm>

namespace {

uint8_t CommandOf(const BSTM& frame) {
    return frame.size() > frame::kCommandOffset ? frame[frame::kCommandOffset] : 0;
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

void ReplyLedger::Written(const BSTM& request, uint64_t sequence, Clock::time_point at,
                          Clock::duration timeout) {
    m_waiting = WaitingRequest{request, sequence, at, 1, timeout};
}

void ReplyLedger::Resent() {
    if (m_waiting) {
        ++m_waiting->writes;
    }
}

ReplyLedger::Outcome ReplyLedger::Take(const BSTM& reply, bool arrivedBeforeWrite,
                                       Clock::time_point arrivedAt) {
    if (m_waiting && !arrivedBeforeWrite && reply_rules::CanAnswer(m_waiting->frame, reply)) {
        return Answer(reply, arrivedAt);
    }
    NoteExtra(reply, arrivedAt);
    return Outcome{reply, kAnswersNothing};
}

ReplyLedger::Clock::time_point ReplyLedger::SettledAt(const BSTM& next) const {
    // What may still come of the last answer is that answer again, or the same reply to a resend.
    if (m_waiting || !m_last || !reply_rules::CanAnswer(next, m_last->answer)) {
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
    const auto times = m_answerTimes.find(code);
    if (times == m_answerTimes.end()) {
        return timeout;
    }
    return std::min(WithMargin(*std::max_element(times->second.begin(), times->second.end())), timeout);
}

ReplyLedger::Outcome ReplyLedger::Answer(const BSTM& reply, Clock::time_point arrivedAt) {
    const WaitingRequest request = *m_waiting;
    m_waiting.reset();
    const uint8_t code = CommandOf(request.frame);
    if (request.writes == 1) {
        Keep(m_answerTimes[code], std::max(arrivedAt - request.writtenAt, Clock::duration::zero()),
             kTimesKept);
    }
    if (m_last) {
        // Its copy, if any, came before this answer: the processor answers in order.
        Keep(m_doubled, m_last->copySeen, kDoublingMemory);
    }
    const bool copyDue = LineDoubles();
    m_last = Answered{request.frame, reply, arrivedAt, request.writes - 1, copyDue, false, request.timeout};
    return Outcome{reply, ReplyAnswers{code, request.sequence}};
}

void ReplyLedger::NoteExtra(const BSTM& reply, Clock::time_point arrivedAt) {
    if (!m_last || !reply_rules::CanAnswer(m_last->request, reply)) {
        return; // a frame of the processor's own: it says nothing of the last answer
    }
    if (m_last->resendAnswersDue > 0) {
        --m_last->resendAnswersDue;
    } else if (!m_last->copySeen && reply == m_last->answer) {
        m_last->copySeen = true;
        // A processor may hold a copy back until the next request (the one waiting) reaches it:
        // the gap it shows then is how long after that write it came.
        Clock::time_point since = m_last->lastArrival;
        if (m_waiting && m_waiting->writtenAt > since && m_waiting->writtenAt <= arrivedAt) {
            since = m_waiting->writtenAt;
        }
        Keep(m_copyGaps, std::max(arrivedAt - since, Clock::duration::zero()), kTimesKept);
    } else {
        return; // nothing more of it was due
    }
    m_last->lastArrival = arrivedAt;
}
