#include "ReplyLedger.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// How many of the latest copy gaps and answer times are kept.
constexpr size_t kTimesKept = 8;

uint8_t CommandOf(const BSTM& frame) {
    return frame.size() > frame::kCommandOffset ? frame[frame::kCommandOffset] : 0;
}

template <typename T> void Keep(std::deque<T>& latest, T value, size_t count) {
    latest.push_back(value);
    while (latest.size() > count) {
        latest.pop_front();
    }
}

ReplyLedger::Clock::duration Median(const std::deque<ReplyLedger::Clock::duration>& times) {
    std::vector<ReplyLedger::Clock::duration> sorted(times.begin(), times.end());
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

} // namespace

bool ReplyLedger::CouldAnswer(int request, uint8_t reply) {
    return reply == cmd::kAck || reply == request ||
           (request == cmd::kReadImageChunk && reply == cmd::kImageChunkReply);
}

bool ReplyLedger::AnsweredWithData(int request) {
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

void ReplyLedger::Written(const BSTM& request, uint64_t sequence, Clock::time_point at) {
    m_waiting = WaitingRequest{request, sequence, at, at, 1};
    m_held.reset();
}

void ReplyLedger::Resent(Clock::time_point at) {
    if (m_waiting) {
        ++m_waiting->writes;
        m_waiting->lastWriteAt = at;
    }
}

std::vector<ReplyLedger::Outcome> ReplyLedger::Take(const BSTM& reply, bool arrivedBeforeWrite,
                                                    Clock::time_point arrivedAt) {
    if (!m_waiting || arrivedBeforeWrite || !CouldAnswer(CommandOf(m_waiting->frame), CommandOf(reply))) {
        NoteExtra(reply, arrivedAt);
        return {Outcome{reply}};
    }
    std::vector<Outcome> out;
    if (m_held) {
        // Another reply that can answer came: the held one was the extra it was taken for.
        const Held held = std::move(*m_held);
        m_held.reset();
        out.push_back(Outcome{held.frame});
        ConfirmExtra(held);
    }
    if (RepeatsDataForAnotherRequest(reply)) {
        NoteExtra(reply, arrivedAt);
        out.push_back(Outcome{reply});
        return out;
    }
    if (std::optional<Held> hold = HoldFor(reply, arrivedAt)) {
        m_held = std::move(hold);
        return out;
    }
    out.push_back(Answer(reply, arrivedAt));
    return out;
}

std::optional<ReplyLedger::Clock::time_point> ReplyLedger::HoldUntil() const {
    return m_held ? m_held->until : std::nullopt;
}

std::optional<ReplyLedger::Outcome> ReplyLedger::Expire() {
    if (!m_held || !m_held->until || !m_waiting) {
        return std::nullopt;
    }
    const Held held = std::move(*m_held);
    m_held.reset();
    return Answer(held.frame, held.arrivedAt);
}

void ReplyLedger::TimedOut() {
    if (m_held && !m_held->until) {
        m_held->pastTimeout = true;
    }
}

std::optional<ReplyLedger::Outcome> ReplyLedger::GiveUp() {
    if (!m_held || !m_waiting) {
        return std::nullopt;
    }
    const Held held = std::move(*m_held);
    m_held.reset();
    // The copy that was sure to come did not: the line no longer doubles every reply.
    m_doubled.clear();
    return Answer(held.frame, held.arrivedAt);
}

bool ReplyLedger::CopiesSure() const {
    return m_doubled.size() >= kSureRun &&
           std::all_of(m_doubled.end() - static_cast<std::ptrdiff_t>(kSureRun), m_doubled.end(),
                       [](bool twice) { return twice; });
}

bool ReplyLedger::LineDoubles() const {
    return std::any_of(m_doubled.begin(), m_doubled.end(), [](bool twice) { return twice; }) ||
           (m_last && m_last->copySeen);
}

ReplyLedger::Clock::duration ReplyLedger::CopyWindow() const {
    if (m_copyGaps.empty()) {
        return kFirstCopyWindow;
    }
    const Clock::duration widest = *std::max_element(m_copyGaps.begin(), m_copyGaps.end());
    return std::min<Clock::duration>(widest + std::max<Clock::duration>(widest / 2, 5ms), kLongestWindow);
}

std::optional<ReplyLedger::Held> ReplyLedger::HoldFor(const BSTM& reply, Clock::time_point arrivedAt) const {
    if (!m_last) {
        return std::nullopt;
    }
    const bool resendAnswer =
        m_last->resendAnswersDue > 0 && CouldAnswer(CommandOf(m_last->request), CommandOf(reply));
    const bool copy = !resendAnswer && !m_last->copySeen && reply == m_last->answer && LineDoubles();
    if (!resendAnswer && !copy) {
        return std::nullopt;
    }
    if (copy && CopiesSure()) {
        // The copy comes, however long after its original (it may wait for this request).
        return Held{reply, arrivedAt, false, std::nullopt, false};
    }
    if (copy && CommandOf(reply) == cmd::kAck && AnsweredWithData(CommandOf(m_waiting->frame))) {
        // This request's answer is data: the acknowledge is a copy, whenever it comes.
        return Held{reply, arrivedAt, false, std::nullopt, false};
    }
    const bool sure = resendAnswer && m_last->resendAnswersSure;
    Clock::duration window = resendAnswer ? std::max(CopyWindow(), kResendWindow) : CopyWindow();
    if (sure) {
        window *= 2; // a late extra costs a time-out; one taken for an answer costs more
    }
    const Clock::time_point since = ExtraSince(arrivedAt);
    if (arrivedAt - since > window) {
        return std::nullopt; // too long after the last answer to be an extra of it
    }
    // Far sooner than any copy came on this link: the processor answering. The quickest copy is
    // the measure, not a usual one: on a busy machine most gaps grow by the wait for a thread to
    // run, while a copy sent as the next request arrives still comes as fast as an answer.
    if (!sure && !m_copyGaps.empty() &&
        arrivedAt - since < *std::min_element(m_copyGaps.begin(), m_copyGaps.end()) / 2) {
        return std::nullopt;
    }
    Held held{reply, arrivedAt, resendAnswer, std::nullopt, false};
    if (!sure) {
        // Until no extra can come any more, and this request's own answer would have come.
        const Clock::time_point ownAnswerDue = m_waiting->writtenAt + UsualTurnaround();
        held.until = std::min(std::max(since + window, ownAnswerDue), arrivedAt + kLongestWindow);
    }
    return held;
}

ReplyLedger::Clock::time_point ReplyLedger::ExtraSince(Clock::time_point arrivedAt) const {
    // A processor may hold a copy back until it serves the line again for the next request.
    Clock::time_point since = m_last->lastArrival;
    if (m_waiting && m_waiting->writtenAt > since && m_waiting->writtenAt <= arrivedAt) {
        since = m_waiting->writtenAt;
    }
    return since;
}

bool ReplyLedger::RepeatsDataForAnotherRequest(const BSTM& reply) const {
    return m_last && !m_last->copySeen && reply == m_last->answer && m_waiting->frame != m_last->request &&
           LineDoubles() && !LCmd(reply).GetData().empty();
}

ReplyLedger::Outcome ReplyLedger::Answer(const BSTM& reply, Clock::time_point arrivedAt) {
    const WaitingRequest request = *m_waiting;
    m_waiting.reset();
    if (request.writes == 1 && arrivedAt >= request.writtenAt) {
        Keep(m_turnarounds, arrivedAt - request.writtenAt, kTimesKept);
    }
    if (m_last) {
        // Its copy, if any, came before this answer: the processor answers in order.
        Keep(m_doubled, m_last->copySeen, kHistory);
    }
    // An answer that came quicker than this processor answers after the last resend may be that
    // resend's answer, the first write lost on the way.
    const bool late = arrivedAt - request.lastWriteAt > std::max(UsualTurnaround(), kFirstCopyWindow);
    m_last = Answered{request.frame, reply, arrivedAt, request.writes - 1, request.writes > 1 && late, false};
    return Outcome{reply, CommandOf(request.frame), request.sequence};
}

void ReplyLedger::NoteExtra(const BSTM& reply, Clock::time_point arrivedAt) {
    if (!m_last) {
        return;
    }
    if (m_last->resendAnswersDue > 0 && CouldAnswer(CommandOf(m_last->request), CommandOf(reply))) {
        --m_last->resendAnswersDue;
        m_last->lastArrival = arrivedAt;
        return;
    }
    const Clock::duration gap = arrivedAt - ExtraSince(arrivedAt);
    if (!m_last->copySeen && reply == m_last->answer && gap <= kLongestWindow) {
        m_last->copySeen = true;
        NoteCopyGap(gap);
        m_last->lastArrival = arrivedAt;
    }
}

void ReplyLedger::ConfirmExtra(const Held& held) {
    if (held.pastTimeout) {
        // Held through a time-out: it was this request's answer to an earlier write, and the
        // copy it was taken for never came. That is no proof of a doubling line.
        if (m_waiting && m_waiting->writes > 1) {
            --m_waiting->writes;
        }
        m_doubled.clear();
        return;
    }
    if (held.resendAnswer) {
        --m_last->resendAnswersDue;
    } else {
        m_last->copySeen = true;
        NoteCopyGap(held.arrivedAt - ExtraSince(held.arrivedAt));
    }
    m_last->lastArrival = held.arrivedAt;
}

void ReplyLedger::NoteCopyGap(Clock::duration gap) {
    Keep(m_copyGaps, std::max<Clock::duration>(gap, Clock::duration::zero()), kTimesKept);
}

ReplyLedger::Clock::duration ReplyLedger::UsualTurnaround() const {
    return m_turnarounds.empty() ? Clock::duration::zero() : 2 * Median(m_turnarounds) + 2ms;
}
