#pragma once

#include "model/LCmd.h"

#include <cstddef>
#include <cstdint>

// Builds reply frames from received bytes: bytes are dropped until 0x10 0x02, and a frame is
// complete by its length alone (LEN + 8 bytes). The trailer and the XOR byte are not checked.
class ReplyFramer {
public:
    // checkFrom: the length is checked once the frame holds this many bytes (5 serial, 9 USB and
    // network).
    explicit ReplyFramer(size_t checkFrom);

    // Takes one byte; true when it completed a frame, which Frame() holds until the next Push.
    bool Push(uint8_t byte);
    const BSTM& Frame() const { return m_buffer; }
    size_t Pending() const { return m_complete ? 0 : m_buffer.size(); }
    // A frame has begun (its 0x10 0x02 came) and is neither complete nor dropped. A lone 0x10
    // waiting for its 0x02 is no frame yet.
    bool FrameBegun() const { return !m_complete && m_buffer.size() > 1; }
    void Reset();

private:
    size_t m_checkFrom;
    BSTM m_buffer;
    bool m_complete = false;
};
