#pragma once

#include "model/LCmd.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// Builds reply frames from received bytes: bytes are dropped until 0x10 0x02, and a frame ends by
// its length alone (LEN + 8 bytes). A frame is taken when it is whole: LEN 1 or more and the
// trailer 0x10 0x03 in its place (the XOR byte is not examined: processors in the field send it
// carelessly). Frames carry no byte stuffing, so noise that begins a frame makes the processor's
// next answer read as its rest: a frame that fails is dropped, and its bytes from the next
// 0x10 0x02 inside it are framed again, so a whole frame inside it is still found.
//
// Every byte has its place in the stream of bytes pushed (0, 1, ...), so the link can tell when
// the bytes of a frame arrived and whether it began before a request was written.
class ReplyFramer {
public:
    // checkFrom: the length is checked once the frame holds this many bytes (5 serial, 9 USB and
    // network).
    explicit ReplyFramer(size_t checkFrom);

    // Takes the next received byte; true when a frame is complete, which Frame() holds until the
    // next Push, Resume or Abandon. Bytes of a failed frame framed again may complete it.
    bool Push(uint8_t byte);
    // Frames on through bytes held back from a failed frame; true when they complete one. Call it
    // until it answers false before the next Push to take every frame at once.
    bool Resume();
    // Bytes of a failed frame wait to be framed again.
    bool HoldsBack() const { return !m_backlog.empty(); }
    // Gives up the frame begun (its end will not come): its bytes from the next 0x10 0x02 inside
    // it are held back to be framed again (Resume). False when nothing was held back.
    bool Abandon();
    void Reset();

    const BSTM& Frame() const { return m_buffer; }
    // Bytes held: of the frame begun and held back.
    size_t Pending() const { return (m_complete ? 0 : m_buffer.size()) + m_backlog.size(); }
    // A frame has begun (its 0x10 0x02 came) and is neither complete nor dropped. A lone 0x10
    // waiting for its 0x02 is no frame yet.
    bool FrameBegun() const { return !m_complete && m_buffer.size() > 1; }

    // Places in the stream: how many bytes were pushed; where the 0x02 of the frame begun or
    // complete came; where the complete frame's last byte came; the first byte still held.
    uint64_t Taken() const { return m_taken; }
    uint64_t StartAt() const { return m_startAt; }
    uint64_t LastByteAt() const { return m_startAt + m_buffer.size() - 2; }
    uint64_t OldestHeld() const;

private:
    // Frames one byte, the one at `at` in the stream.
    bool Step(uint8_t byte, uint64_t at);
    // The frame held fails: dropped, and its bytes from the next start inside it held back.
    void Fail();
    bool Whole() const;

    size_t m_checkFrom;
    BSTM m_buffer;
    bool m_complete = false;
    uint64_t m_taken = 0;
    uint64_t m_dleAt = 0;          // where the frame's 0x10 came
    uint64_t m_startAt = 0;        // where its 0x02 came; every later byte of it follows without a gap
    std::deque<uint8_t> m_backlog; // the bytes just before Taken(), to be framed again
};
