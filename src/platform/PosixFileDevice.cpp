#include "platform/PosixFileDevice.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// False for the file systems that show the kernel's own state as files: writing there changes
// the running system, not a file.
bool KeepsFiles(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return false;
    default:
        return true;
    }
}

// The path of an open file as the kernel knows it.
std::optional<std::string> OpenedPath(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size() || path[0] != '/') {
        return std::nullopt;
    }
    path.resize(static_cast<size_t>(n));
    return path;
}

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
    ForgetFolder();
}

void PosixFileDevice::ForgetFolder() {
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
    }
    m_folderFd = -1;
    m_folder.clear();
}

std::optional<std::string> PosixFileDevice::InCreatedFolder(const std::string& path) const {
    if (m_folderFd < 0 || FolderOf(path) != m_folder) {
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
    // The folder is held open: renaming the new file and removing it act in the folder it was
    // made in, even when a name on the way there is swapped meanwhile.
    ForgetFolder();
    const std::string folder = FolderOf(path);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return Fail();
    }
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // 0666 lets the user's umask decide the permissions, as for any new file.
    m_fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        Fail();
        ::close(folderFd);
        return false;
    }
    m_folderFd = folderFd;
    m_folder = folder;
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
    const std::optional<std::string> fromName = InCreatedFolder(from);
    const std::optional<std::string> toName = InCreatedFolder(to);
    if (fromName && toName) {
        if (::renameat(m_folderFd, fromName->c_str(), m_folderFd, toName->c_str()) != 0) {
            return Fail();
        }
        // Makes the rename durable. Best effort: it has already taken effect, and some file
        // systems cannot sync a folder.
        ::fsync(m_folderFd);
        ForgetFolder();
        return true;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return Fail();
    }
    SyncFolder(FolderOf(to));
    return true;
}

bool PosixFileDevice::Remove(const std::string& path) {
    if (const std::optional<std::string> name = InCreatedFolder(path)) {
        const bool removed = ::unlinkat(m_folderFd, name->c_str(), 0) == 0 || Fail();
        ForgetFolder();
        return removed;
    }
    return ::unlink(path.c_str()) == 0 || Fail();
}

bool PosixFileDevice::Exists(const std::string& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

FileFacts PosixFileDevice::Inspect(const std::string& path) const {
    FileFacts facts;
    facts.path = path;
    struct stat own {};
    if (::lstat(path.c_str(), &own) != 0) {
        if (errno != ENOENT) {
            facts.error = errno; // a name still free is no fault
        }
        Fail();
        return facts;
    }
    facts.link = S_ISLNK(own.st_mode);
    // Opened only to be looked at (O_PATH opens nothing: no device or pipe notices it); the
    // kernel follows a link here with every protection it applies.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        facts.error = errno;
        Fail();
        return facts;
    }
    struct stat st {};
    struct statfs fsInfo {};
    if (::fstat(fd, &st) != 0 || ::fstatfs(fd, &fsInfo) != 0) {
        facts.error = errno;
        Fail();
        ::close(fd);
        return facts;
    }
    if (facts.link) {
        // Where the kernel's walk ended; checked against what was opened, so a name swapped
        // meanwhile is not taken for it.
        std::optional<std::string> end = OpenedPath(fd);
        struct stat there {};
        const bool same = end && ::stat(end->c_str(), &there) == 0 && there.st_dev == st.st_dev &&
                          there.st_ino == st.st_ino;
        if (!same) {
            // Not ENOENT, which would read as a link to nothing.
            facts.error = m_lastError = end ? EAGAIN : EOPNOTSUPP;
            ::close(fd);
            return facts;
        }
        facts.path = std::move(*end);
    }
    ::close(fd);
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.onDisk = KeepsFiles(fsInfo);
    facts.mode = static_cast<uint32_t>(st.st_mode & 0777);
    facts.writable = MayWrite(facts.path, st);
    return facts;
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
