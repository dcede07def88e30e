#pragma once

#include "model/LCmd.h"

#include <cstdint>
#include <span>
#include <vector>

// Cuts a byte stream into request frames the way the editor's links cut replies: bytes before
// 0x10 0x02 are dropped, a frame is complete at LEN + 8 bytes, and the trailer and XOR are left
// to the parser. A LEN of 0 cannot start a frame (it would hold no command byte): the search for
// the next 0x10 0x02 then starts again right after the dropped 0x10.
class SimFrameAssembler {
public:
    std::vector<BSTM> Feed(std::span<const uint8_t> bytes);
    // Bytes of a frame begun but not yet complete.
    size_t Pending() const { return m_frame.size(); }
    void Reset() { m_frame.clear(); }

private:
    void Push(uint8_t byte, std::vector<BSTM>& done);

    BSTM m_frame;
};
