/*
 * Moves bytes between one descriptor and the simulated processor: Serve polls the descriptor
 * beside a self-pipe, passes what it reads to Receive, and writes the replies it is handed once
 * they fall due. The replies wait in a queue sorted by due time, and a short write keeps its rest
 * at the head until POLLOUT. Stop and Disconnect set a flag and write to the pipe, so a blocked
 * poll returns and the loop rechecks the flags.
 */
#include "SimStreamPump.h"

#include "SimProcessor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
    Clock::time_point due;
    BSTM bytes;
};

// The descriptor is still usable after these errors, so the same step is tried again on a later
// round.
bool Retry(int err) {
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

} // namespace

SimStreamPump::SimStreamPump(SimProcessor& sim) : m_sim(sim) {
    int fds[2];
    // Non-blocking, so Wake never blocks on a full pipe and DrainWake stops once the pipe is
    // empty.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
}

SimStreamPump::~SimStreamPump() {
    if (m_wakeRead >= 0) {
        close(m_wakeRead);
        close(m_wakeWrite);
    }
}

void SimStreamPump::Stop() {
    m_stop = true;
    Wake();
}

void SimStreamPump::Disconnect() {
    m_disconnect = true;
    Wake();
}

void SimStreamPump::Wake() {
    if (m_wakeWrite >= 0) {
        const char b = 1;
        [[maybe_unused]] const ssize_t n = write(m_wakeWrite, &b, 1); // a full pipe wakes anyway
    }
}

void SimStreamPump::DrainWake() {
    char buf[64];
    while (read(m_wakeRead, buf, sizeof buf) > 0) {
    }
}

// Returns true once fd reports any event; wake bytes are drained and the wait goes on, and false
// means Stop was called or poll failed.
bool SimStreamPump::WaitReadable(int fd) {
    while (!m_stop) {
        pollfd fds[2] = {{m_wakeRead, POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return false;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            DrainWake();
            continue;
        }
        if (fds[1].revents != 0) {
            return !m_stop;
        }
    }
    return false;
}

void SimStreamPump::Serve(int fd, bool socket) {
    m_disconnect = false;
    std::deque<Pending> pending;
    // When the last write in order is due: the writes held aside do not count.
    Clock::time_point inOrderDue{};
    const SimProcessor::Output out = [&pending, &inOrderDue](const SimWrite& w) {
        // Writes keep their order, each waiting for the one before it, except those held aside,
        // whose delay counts from now.
        const Clock::time_point due = (w.aside ? Clock::now() : std::max(Clock::now(), inOrderDue)) + w.delay;
        if (!w.aside) {
            inOrderDue = due;
        }
        // The head may be part-written: nothing goes before it.
        const auto at = std::upper_bound(pending.begin() + (pending.empty() ? 0 : 1), pending.end(), due,
                                         [](Clock::time_point t, const Pending& p) { return t < p.due; });
        pending.insert(at, {due, w.bytes});
    };
    const auto writeSome = [&](const BSTM& bytes) {
        return socket ? send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                      : write(fd, bytes.data(), bytes.size());
    };

    bool waitWritable = false;
    while (!m_stop && !m_disconnect) {
        // Write whatever is due.
        waitWritable = false;
        while (!pending.empty() && pending.front().due <= Clock::now()) {
            BSTM& head = pending.front().bytes;
            // An empty write counts as done, so it is noted and popped without a system call.
            const ssize_t n = head.empty() ? 0 : writeSome(head);
            if (n < 0 && !Retry(errno)) {
                return;
            }
            // A negative n here is a retryable error with nothing written; the unwritten rest
            // stays at the head until fd becomes writable.
            if (n < 0 || static_cast<size_t>(n) < head.size()) {
                head.erase(head.begin(), head.begin() + std::max<ssize_t>(n, 0));
                waitWritable = true;
                break;
            }
            m_sim.NoteWritten(head);
            pending.pop_front();
        }

        // Poll waits without limit when nothing is queued or POLLOUT is awaited; otherwise it
        // wakes at the head's due time, rounded up so it is never early.
        int timeout = -1;
        if (!pending.empty() && !waitWritable) {
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(pending.front().due - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
        }
        pollfd fds[2] = {{m_wakeRead, POLLIN, 0},
                         {fd, static_cast<short>(POLLIN | (waitWritable ? POLLOUT : 0)), 0}};
        if (poll(fds, 2, timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            DrainWake();
        }
        if ((fds[1].revents & POLLIN) != 0) {
            uint8_t buf[1024];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n == 0 || (n < 0 && !Retry(errno))) {
                return; // the peer has gone
            }
            if (n > 0) {
                // Replies produced by these bytes join the queue and are written on a later round.
                m_sim.Receive(std::span<const uint8_t>(buf, static_cast<size_t>(n)), out);
            }
        } else if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return;
        }
    }
}
