/*
 * Lets another thread end a blocking read loop through a private pipe: OpenWake creates the pipe,
 * Run polls the device and the pipe together, Wake writes one byte to the pipe, and CloseWake
 * closes both ends once the reader has returned.
 */
#include "FdReader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

FdReader::~FdReader() {
    CloseWake();
}

bool FdReader::OpenWake() {
    CloseWake();
    int wake[2];
    // Non-blocking, so Wake never blocks: a full pipe already holds a byte for Run to see.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    return true;
}

void FdReader::Wake() {
    const char stop = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &stop, 1);
}

void FdReader::CloseWake() {
    for (int* fd : {&m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

FdReader::End FdReader::Run(int fd, std::span<uint8_t> buffer, const BlockHandler& onBlock) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return End::Failed;
        }
        // Checked before the device, so a wake wins over pending data; the byte is never read, so
        // every later Run also ends here at once.
        if (fds[1].revents != 0) {
            return End::Woken;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                onBlock(buffer.first(static_cast<size_t>(n)));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            return End::Failed; // end of file or a read error: the device is gone
        }
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return End::Failed;
        }
    }
}
