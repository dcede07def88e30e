#include "platform/PosixFileDevice.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename durable. Best effort: the rename itself has already taken effect, and some
// file systems cannot sync a folder.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PosixFileDevice::~PosixFileDevice() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool PosixFileDevice::Fail() const {
    m_lastError = errno;
    return false;
}

bool PosixFileDevice::Create(const std::string& path) {
    if (m_fd >= 0) {
        m_lastError = EBUSY;
        return false;
    }
    // 0666 lets the user's umask decide the permissions, as for any new file.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd >= 0 || Fail();
}

bool PosixFileDevice::Write(std::span<const uint8_t> bytes) {
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail();
        }
        if (n == 0) {
            m_lastError = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileDevice::Sync() {
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    return ::fsync(m_fd) == 0 || Fail();
}

bool PosixFileDevice::Close() {
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    const int fd = m_fd;
    // The descriptor is gone after close() whatever it returns; it must not be closed twice.
    m_fd = -1;
    return ::close(fd) == 0 || Fail();
}

bool PosixFileDevice::Rename(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return Fail();
    }
    SyncFolder(FolderOf(to));
    return true;
}

bool PosixFileDevice::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || Fail();
}

bool PosixFileDevice::Exists(const std::string& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::vector<uint8_t>> PosixFileDevice::ReadHead(const std::string& path, size_t limit) const {
    // O_NONBLOCK keeps a named pipe from hanging the open; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail();
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Fail();
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        m_lastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(limit);
    size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}
