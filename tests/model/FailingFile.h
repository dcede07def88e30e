#pragma once

#include "platform/PosixFileDevice.h"

#include <string>
#include <vector>

// A file device on the real file system that fails one chosen step, the way a full disk, a
// lost network share or a read-only folder would. Everything else goes through to the disk, so
// a test can look at what a failed save left behind.
class FailingFile : public FileDevice {
public:
    enum class Step { None, Create, SetMode, Write, Sync, Close, Rename };

    // Fails step from now on. For Write, bytesBeforeFailure bytes still reach the file first.
    void FailAt(Step step, size_t bytesBeforeFailure = 0);
    // Every file that Create made, whether it still exists or not.
    const std::vector<std::string>& CreatedFiles() const { return m_created; }

    bool Create(const std::string& path) override;
    bool SetMode(uint32_t mode) override;
    bool Write(std::span<const uint8_t> bytes) override;
    bool Sync() override;
    bool Close() override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool Exists(const std::string& path) const override;
    FileFacts Inspect(const std::string& path) const override;
    std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t limit) const override;
    int LastError() const override;

private:
    bool Injected();

    PosixFileDevice m_disk;
    Step m_failAt = Step::None;
    size_t m_bytesLeft = 0;
    bool m_injected = false;
    std::vector<std::string> m_created;
};
