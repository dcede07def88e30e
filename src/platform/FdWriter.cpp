/*
 * Writes a whole buffer to a non-blocking descriptor through the given write call, waiting in poll
 * while the descriptor is full, with one deadline for all the waits.
 */
#include "FdWriter.h"

#include <cerrno>
#include <chrono>
#include <poll.h>

bool WriteWithin(int fd, std::span<const uint8_t> data, int limitMs, FdWriteCall write) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The deadline is fixed before the loop, so the waits share limitMs; with limitMs 0 the
        // bytes that fit go out and the first full buffer fails.
        if (n < 0 && errno == EAGAIN) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, static_cast<int>(left.count()));
            continue;
        }
        return false;
    }
    return true;
}
