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

constexpr int kMaxLinks = 40; // as the kernel's own limit

// Writable for this user: root may write anything, so a file or folder without any write bit is
// taken as meant to be read-only for root too.
bool MayWrite(const std::string& path, const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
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

bool PosixFileDevice::OpenExisting(const std::string& path) {
    if (m_fd >= 0) {
        m_lastError = EBUSY;
        return false;
    }
    m_fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return Fail();
    }
    struct stat st {};
    const bool statted = ::fstat(m_fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        m_lastError = statted ? EINVAL : errno;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool PosixFileDevice::SetMode(uint32_t mode) {
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    return ::fchmod(m_fd, static_cast<mode_t>(mode & 07777)) == 0 || Fail();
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

std::optional<std::string> PosixFileDevice::ResolveLinks(const std::string& path) const {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current; // the file itself, or a name still free
        }
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) {
            Fail();
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        if (target.empty() || target[0] != '/') {
            target = FolderOf(current) + "/" + target; // relative to the link's own folder
        }
        current = std::move(target);
    }
    m_lastError = ELOOP;
    return std::nullopt;
}

FileFacts PosixFileDevice::Inspect(const std::string& path) const {
    FileFacts facts;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Fail();
        return facts;
    }
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.mode = static_cast<uint32_t>(st.st_mode & 07777);
    facts.writable = MayWrite(path, st);
    return facts;
}

bool PosixFileDevice::FolderWritable(const std::string& folder) const {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return Fail();
    }
    return S_ISDIR(st.st_mode) && MayWrite(folder, st) && ::access(folder.c_str(), X_OK) == 0;
}

std::optional<std::vector<uint8_t>> PosixFileDevice::ReadHead(const std::string& path, size_t limit) const {
    // Looked at before it is opened: opening a device node (a serial port toggles its modem
    // lines) or a named pipe has effects of its own.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        Fail();
        return std::nullopt;
    }
    if (!S_ISREG(before.st_mode)) {
        m_lastError = S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    // O_NOCTTY and O_NONBLOCK keep a node swapped in after the check from taking us over or
    // hanging the open; the check below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
    if (!S_ISREG(st.st_mode) || st.st_dev != before.st_dev || st.st_ino != before.st_ino) {
        m_lastError = EINVAL; // not the regular file that was looked at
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
