/*
 * Exchanges requests and replies with a simulated processor for tests, either directly or over a
 * stream. WritesFor collects every write the simulator makes for one request. ReplyFramesFor
 * passes those writes through a frame assembler to cut out whole frames, and ReplyFor reduces them
 * to a single reply. WriteAll and ReadFrame work on a file descriptor, and ReadFrame waits for one
 * frame until a deadline.
 */
#include "SimTestClient.h"

#include "support/SimFrameAssembler.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

std::vector<SimWrite> WritesFor(SimProcessor& sim, const LCmd& request) {
    std::vector<SimWrite> writes;
    sim.Receive(request.ToBytes(), [&](const SimWrite& w) { writes.push_back(w); });
    return writes;
}

std::vector<BSTM> ReplyFramesFor(SimProcessor& sim, const LCmd& request) {
    SimFrameAssembler assembler;
    std::vector<BSTM> frames;
    for (const SimWrite& w : WritesFor(sim, request)) {
        for (BSTM& f : assembler.Feed(w.bytes)) {
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

LCmd ReplyFor(SimProcessor& sim, const LCmd& request) {
    const std::vector<BSTM> frames = ReplyFramesFor(sim, request);
    // Zero frames, or two or more, give an empty LCmd rather than the first frame.
    return frames.size() == 1 ? LCmd(frames[0]) : LCmd();
}

bool WriteAll(int fd, const BSTM& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // EINTR and EAGAIN retry the write and any other error returns false. On a retry n is -1,
        // so the line below adds nothing.
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    return true;
}

std::optional<BSTM> ReadFrame(int fd, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    SimFrameAssembler assembler;
    while (Clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        pollfd p{fd, POLLIN, 0};
        // duration_cast truncates, so 0.4 ms left becomes 0. The +1 keeps poll from returning at
        // once in that case. A timeout or a poll error only loops back to the deadline check.
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        // One byte at a time, so that nothing after this frame is consumed.
        uint8_t b = 0;
        const ssize_t n = read(fd, &b, 1);
        // A read of 0 means the stream has ended, so no frame can follow.
        if (n == 0) {
            return std::nullopt;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return std::nullopt;
        }
        // The assembler keeps partial bytes across iterations, so a frame is returned as soon as
        // its last byte arrives.
        std::vector<BSTM> frames = assembler.Feed(std::span<const uint8_t>(&b, 1));
        if (!frames.empty()) {
            return frames.front();
        }
    }
    return std::nullopt;
}
