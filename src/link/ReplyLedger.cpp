#include "ReplyLedger.h"

namespace {

uint8_t CommandOf(const BSTM& frame) {
    return frame.size() > frame::kCommandOffset ? frame[frame::kCommandOffset] : 0;
}

} // namespace

bool ReplyLedger::CouldAnswer(int request, uint8_t reply) {
    return reply == cmd::kAck || reply == request ||
           (request == cmd::kReadImageChunk && reply == cmd::kImageChunkReply);
}

void ReplyLedger::Written(const BSTM& request, uint64_t sequence) {
    m_waiting = WaitingRequest{CommandOf(request), sequence};
    m_held.reset();
    m_heldPastTimeout = false;
}

std::vector<ReplyLedger::Outcome> ReplyLedger::Take(const BSTM& reply, bool arrivedBeforeWrite) {
    if (!m_waiting || arrivedBeforeWrite || !CouldAnswer(m_waiting->code, CommandOf(reply))) {
        NoteCopy(reply);
        return {Outcome{reply}};
    }
    if (m_held) {
        // The next answer came (for an acknowledge, the same frame again): what was held was the copy it was
        // taken for.
        std::vector<Outcome> out{Outcome{*m_held}};
        m_lastCopySeen = !m_heldPastTimeout;
        m_held.reset();
        out.push_back(Answer(reply));
        return out;
    }
    if (ExpectsCopy() && reply == m_lastAnswer) {
        m_held = reply;
        m_heldPastTimeout = false;
        return {};
    }
    return {Answer(reply)};
}

void ReplyLedger::TimedOut() {
    if (m_held) {
        m_heldPastTimeout = true;
    }
}

std::optional<ReplyLedger::Outcome> ReplyLedger::GiveUp() {
    if (!m_held || !m_waiting) {
        return std::nullopt;
    }
    const BSTM held = std::move(*m_held);
    m_held.reset();
    return Answer(held);
}

ReplyLedger::Outcome ReplyLedger::Answer(const BSTM& reply) {
    Outcome out{reply, m_waiting->code, m_waiting->sequence};
    m_waiting.reset();
    m_answeredTwice = m_lastCopySeen;
    m_lastAnswer = reply;
    m_lastCopySeen = false;
    return out;
}

void ReplyLedger::NoteCopy(const BSTM& reply) {
    if (!m_lastAnswer.empty() && reply == m_lastAnswer) {
        m_lastCopySeen = true;
    }
}
