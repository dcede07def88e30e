#pragma once

#include "model/FileDevice.h"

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

    int m_fd = -1;
    mutable int m_lastError = 0;
};
