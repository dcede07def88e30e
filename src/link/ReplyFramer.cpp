#include "ReplyFramer.h"

#include <algorithm>

ReplyFramer::ReplyFramer(size_t checkFrom) : m_checkFrom(checkFrom) {
    m_buffer.reserve(frame::kMaxSize);
}

void ReplyFramer::Reset() {
    m_buffer.clear();
    m_complete = false;
    m_backlog.clear();
}

uint64_t ReplyFramer::OldestHeld() const {
    if (!m_complete && !m_buffer.empty()) {
        return m_dleAt;
    }
    return m_taken - m_backlog.size();
}

bool ReplyFramer::Push(uint8_t byte) {
    const uint64_t at = m_taken++;
    if (!m_backlog.empty()) {
        m_backlog.push_back(byte); // framed after the bytes held back, which came before it
        return Resume();
    }
    return Step(byte, at) || Resume();
}

bool ReplyFramer::Resume() {
    while (!m_backlog.empty()) {
        const uint64_t at = m_taken - m_backlog.size();
        const uint8_t byte = m_backlog.front();
        m_backlog.pop_front();
        if (Step(byte, at)) {
            return true;
        }
    }
    return false;
}

bool ReplyFramer::Abandon() {
    if (!FrameBegun()) {
        return false;
    }
    Fail();
    return HoldsBack();
}

bool ReplyFramer::Step(uint8_t byte, uint64_t at) {
    if (m_complete) {
        m_buffer.clear();
        m_complete = false;
    }
    if (m_buffer.empty()) {
        if (byte == frame::kDle) {
            m_dleAt = at;
            m_buffer.push_back(byte);
        }
        return false;
    }
    if (m_buffer.size() == 1) {
        if (byte == frame::kStx) {
            m_startAt = at;
            m_buffer.push_back(byte);
        }
        return false; // otherwise the 0x10 stays
    }
    m_buffer.push_back(byte);
    if (m_buffer.size() <= frame::kLenOffset) {
        return false;
    }
    const size_t wanted = m_buffer[frame::kLenOffset] + frame::kOverhead;
    if (wanted < m_checkFrom) {
        // A LEN this short can never pass the length check (LEN 0 on USB and network): the frame
        // ends at its own end instead of gathering bytes for ever.
        if (m_buffer.size() >= wanted) {
            Fail();
        }
        return false;
    }
    if (m_buffer.size() >= m_checkFrom && m_buffer.size() == wanted) {
        if (Whole()) {
            m_complete = true;
            return true;
        }
        Fail();
    }
    return false;
}

bool ReplyFramer::Whole() const {
    const size_t n = m_buffer.size();
    return m_buffer[frame::kLenOffset] != 0 && m_buffer[n - 3] == frame::kDle &&
           m_buffer[n - 2] == frame::kEtx;
}

void ReplyFramer::Fail() {
    // Bytes up to the next 0x10 would be dropped again: framing resumes there. Its place in the
    // stream follows from the 0x02's, after which the frame's bytes came without a gap.
    const auto next = std::find(m_buffer.begin() + 2, m_buffer.end(), frame::kDle);
    m_backlog.insert(m_backlog.begin(), next, m_buffer.end());
    m_buffer.clear();
}
