/*
 * Serves a ScriptedPeer on a file descriptor from its own worker thread: Run frames each incoming
 * request byte by byte, asks the script for a reply and writes it back. A self-pipe lets Stop wake
 * the blocked poll and join the thread. Send writes raw bytes from the caller's thread.
 */
#include "FdPeer.h"

#include "link/ReplyFramer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Loops over partial writes. On EAGAIN or EINTR it waits up to 100 ms for room and tries again.
// Any other error, or a zero return, drops the rest without a report.
void WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else {
            return;
        }
    }
}

} // namespace

FdPeer::FdPeer(int fd, ScriptedPeer& script) : m_fd(fd), m_script(script) {
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        // -1 marks the pipe ends, so the destructor closes nothing.
        m_wake[0] = m_wake[1] = -1;
    }
    // Started last, because Run polls m_wake[0].
    m_thread = std::thread(&FdPeer::Run, this);
}

FdPeer::~FdPeer() {
    Stop();
    for (int fd : m_wake) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void FdPeer::Stop() {
    if (m_thread.joinable()) {
        const char stop = 1;
        // One byte makes the pipe readable, so Run returns and join can finish.
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
}

void FdPeer::Send(std::span<const uint8_t> bytes) {
    WriteAll(m_fd, bytes);
}

void FdPeer::Run() {
    // Requests are framed the way the link frames replies.
    ReplyFramer framer(frame::kLenOffset + 1);
    uint8_t buffer[512];
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake is checked before data, so a stop wins even with input still pending.
        if (fds[1].revents != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            // A hang-up without data sleeps 5 ms instead of spinning while the other side is gone.
            if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                ::poll(nullptr, 0, 5); // the other side is away for now (a closed pty slave)
            }
            continue;
        }
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR || errno == EIO)) {
                continue;
            }
            return;
        }
        // Each complete frame is answered before the next byte is framed, so replies go out in
        // request order.
        for (ssize_t i = 0; i < n; ++i) {
            if (framer.Push(buffer[i])) {
                const BSTM reply = m_script.OnRequest(framer.Frame());
                WriteAll(m_fd, reply);
            }
        }
    }
}
