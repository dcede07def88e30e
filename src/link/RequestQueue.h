#pragma once

#include "model/LCmd.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// Requests waiting while a link is busy. A value request replaces the value request queued last as
// long as that one is still the last in the queue and asks for the same thing: same destination,
// command byte and target (the channel, and for 0x33 and 0x48 the band, for 0x41 the input). So a
// slider drag keeps one waiting frame, and an edit of another channel is never lost to it.
class RequestQueue {
public:
    // append true: always queue at the end (names, bulk loads, protocol steps). `sequence` is the
    // number the link gave the request; a request that replaces the queued one takes its place
    // with its own number.
    void Push(BSTM frame, bool append, uint64_t sequence = 0);
    // The front request; its number goes to `sequence` when asked.
    BSTM PopFront(uint64_t* sequence = nullptr);
    void Clear();

    bool Empty() const { return m_queued.empty(); }
    size_t Size() const { return m_queued.size(); }
    // The queued frames, front first.
    std::vector<BSTM> Frames() const;

    // True when two frames are requests for the same value of the processor.
    static bool SameTarget(const BSTM& a, const BSTM& b);

private:
    struct Queued {
        BSTM frame;
        uint64_t sequence = 0;
    };
    std::deque<Queued> m_queued;
    bool m_lastReplaceable = false; // the last queued frame is a value request
};
