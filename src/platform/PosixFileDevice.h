#pragma once

#include "model/FileDevice.h"

#include <optional>
#include <string>

// The file device on the real file system.
class PosixFileDevice : public FileDevice {
public:
    PosixFileDevice() = default;
    PosixFileDevice(const PosixFileDevice&) = delete;
    PosixFileDevice& operator=(const PosixFileDevice&) = delete;
    ~PosixFileDevice() override;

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
    int LastError() const override { return m_lastError; }

private:
    bool Fail() const;
    void ForgetFolder();
    // The name of path inside the folder the last Create made a file in; nothing for a path
    // elsewhere.
    std::optional<std::string> InCreatedFolder(const std::string& path) const;

    int m_fd = -1;
    int m_folderFd = -1; // the folder of the file Create made, until it is renamed or removed
    std::string m_folder;
    mutable int m_lastError = 0;
};
