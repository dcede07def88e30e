/*
 * Writes the image with open, write, close and rename while holding one mutex. It remembers the
 * last image written, so an update with unchanged content touches no file.
 */
#include "support/SimImageDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

SimImageDump::SimImageDump(std::string path) : m_path(std::move(path)) {}

bool SimImageDump::Update(const UnitImage& image) {
    std::lock_guard lock(m_mutex);
    // m_written stays empty until the first write succeeds, so the first call always writes.
    if (m_written == image) {
        return true;
    }
    const std::string temp = m_path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        // An interrupted write is retried. A write that returns zero counts as a failure, so the
        // loop cannot spin forever.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            m_error = temp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || std::rename(temp.c_str(), m_path.c_str()) != 0) {
        m_error = m_path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // This is recorded only after the rename succeeds, so after any failure the next call writes
    // again.
    m_written = image;
    m_error.clear();
    return true;
}

std::string SimImageDump::Error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}
