#include "ReplyFramer.h"

ReplyFramer::ReplyFramer(size_t checkFrom) : m_checkFrom(checkFrom) {
    m_buffer.reserve(frame::kMaxSize);
}

void ReplyFramer::Reset() {
    m_buffer.clear();
    m_complete = false;
}

bool ReplyFramer::Push(uint8_t byte) {
    if (m_complete) {
        Reset();
    }
    if (m_buffer.empty() && byte != frame::kDle) {
        return false;
    }
    if (m_buffer.size() == 1 && byte != frame::kStx) {
        return false; // the 0x10 stays
    }
    m_buffer.push_back(byte);
    if (m_buffer.size() <= frame::kLenOffset) {
        return false;
    }
    const size_t wanted = m_buffer[frame::kLenOffset] + frame::kOverhead;
    if (wanted < m_checkFrom) {
        // A LEN this short can never pass the length check (LEN 0 on USB and network): drop the
        // frame at its own end instead of gathering bytes for ever.
        if (m_buffer.size() >= wanted) {
            m_buffer.clear();
        }
        return false;
    }
    if (m_buffer.size() >= m_checkFrom && m_buffer.size() == wanted) {
        m_complete = true;
        return true;
    }
    return false;
}
