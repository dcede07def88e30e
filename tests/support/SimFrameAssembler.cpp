/*
 * Assembles request frames byte by byte. An empty buffer waits for 0x10 and a one-byte buffer
 * waits for 0x02. After that, bytes are collected until the LEN byte is known and the frame
 * reaches LEN plus the overhead.
 */
#include "SimFrameAssembler.h"

// Frames completed in this call are returned in order, and a partial frame stays in m_frame for
// the next Feed.
std::vector<BSTM> SimFrameAssembler::Feed(std::span<const uint8_t> bytes) {
    std::vector<BSTM> done;
    for (uint8_t b : bytes) {
        Push(b, done);
    }
    return done;
}

void SimFrameAssembler::Push(uint8_t byte, std::vector<BSTM>& done) {
    if (m_frame.empty()) {
        if (byte == frame::kDle) {
            m_frame.push_back(byte);
        }
        return;
    }
    if (m_frame.size() == 1) {
        if (byte == frame::kStx) {
            m_frame.push_back(byte);
        } else if (byte != frame::kDle) {
            m_frame.clear(); // a repeated 0x10 may still be the start
        }
        return;
    }
    m_frame.push_back(byte);
    if (m_frame.size() <= frame::kLenOffset) {
        return;
    }
    const size_t len = m_frame[frame::kLenOffset];
    if (len == 0) {
        // Look for a start again in what followed the dropped 0x10.
        BSTM rest(m_frame.begin() + 1, m_frame.end());
        m_frame.clear();
        for (uint8_t b : rest) {
            Push(b, done);
        }
        return;
    }
    // A frame is closed as soon as it reaches its full size, so the next byte starts a new search
    // for 0x10.
    if (m_frame.size() == len + frame::kOverhead) {
        done.push_back(std::move(m_frame));
        m_frame.clear();
    }
}
