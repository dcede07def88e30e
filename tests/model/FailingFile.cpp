/*
 * Passes every file operation through to a PosixFileDevice, except that the step picked by FailAt
 * reports failure. On that step, Create, SetMode, Sync and Rename skip the disk, Close still
 * closes it, and Write first lets the remaining byte budget through. m_injected tells LastError
 * whether the last such call failed by injection; if so, LastError reports ENOSPC instead of the
 * disk's error.
 */
#include "FailingFile.h"

#include <algorithm>
#include <cerrno>

namespace {
// What the failing step reports: the disk is full.
constexpr int kInjectedError = ENOSPC;
} // namespace

void FailingFile::FailAt(Step step, size_t bytesBeforeFailure) {
    m_failAt = step;
    m_bytesLeft = bytesBeforeFailure;
}

bool FailingFile::Injected() {
    m_injected = true;
    return false;
}

bool FailingFile::Create(const std::string& path) {
    if (m_failAt == Step::Create) {
        return Injected();
    }
    // Clearing the flag on each pass-through makes LastError describe this call and not an earlier
    // injected failure.
    m_injected = false;
    const bool created = m_disk.Create(path);
    if (created) {
        m_created.push_back(path);
    }
    return created;
}

bool FailingFile::SetMode(uint32_t mode) {
    if (m_failAt == Step::SetMode) {
        return Injected();
    }
    m_injected = false;
    return m_disk.SetMode(mode);
}

bool FailingFile::Write(std::span<const uint8_t> bytes) {
    if (m_failAt != Step::Write) {
        m_injected = false;
        return m_disk.Write(bytes);
    }
    // With a budget of 6, a Write of 4 bytes passes whole and returns true, leaving 2. A following
    // Write of 8 writes 2, leaves 0 and fails as injected.
    const size_t through = std::min(bytes.size(), m_bytesLeft);
    m_bytesLeft -= through;
    // A real disk failure keeps the disk's own error for LastError.
    if (!m_disk.Write(bytes.first(through))) {
        m_injected = false;
        return false;
    }
    return through == bytes.size() || Injected();
}

bool FailingFile::Sync() {
    if (m_failAt == Step::Sync) {
        return Injected();
    }
    m_injected = false;
    return m_disk.Sync();
}

bool FailingFile::Close() {
    // The descriptor is released either way, as close() does.
    const bool closed = m_disk.Close();
    if (m_failAt == Step::Close) {
        return Injected();
    }
    m_injected = false;
    return closed;
}

bool FailingFile::Rename(const std::string& from, const std::string& to) {
    if (m_failAt == Step::Rename) {
        return Injected();
    }
    m_injected = false;
    return m_disk.Rename(from, to);
}

bool FailingFile::Remove(const std::string& path) {
    return m_disk.Remove(path);
}

bool FailingFile::Exists(const std::string& path) const {
    return m_disk.Exists(path);
}

FileFacts FailingFile::Inspect(const std::string& path) const {
    return m_disk.Inspect(path);
}

std::optional<std::vector<uint8_t>> FailingFile::ReadHead(const std::string& path, size_t limit) const {
    return m_disk.ReadHead(path, limit);
}

int FailingFile::LastError() const {
    return m_injected ? kInjectedError : m_disk.LastError();
}
