#pragma once

#include "link/LinkTransport.h"
#include "platform/FdReader.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// A serial port opened by its device path (/dev/ttyUSB0, or a pseudo-terminal in tests): raw,
// 8 data bits, no parity, one stop bit, no flow control, held exclusively. A reader thread hands
// every received block to the link.
class SerialPort final : public LinkTransport {
public:
    static constexpr uint32_t kNominalBaudRate = 115200;
    // A write that cannot go out within this time is given up (the link then resends).
    static constexpr int kWriteLimitMs = 1000;
    // At a close, written bytes are given the time they need at the port's rate and this much more.
    static constexpr int kDrainMarginMs = 50;

    explicit SerialPort(std::string path, uint32_t baudRate = kNominalBaudRate);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False when the path is missing, the port is held by someone else, cannot be configured, or
    // the rate is not one of 1200 to 115200 baud.
    bool Open(LinkByteSink& sink) override;
    bool Send(std::span<const uint8_t> frame) override;
    // Stops the reader thread.
    void Detach() override;
    // Lets what was written leave (bounded by its time at the port's rate), then releases the port.
    void Close() override;
    bool AtNominalRate() const override { return m_baudRate == kNominalBaudRate; }

    const std::string& Path() const { return m_path; }
    // errno of the last failed Open.
    int LastError() const { return m_lastError; }

private:
    void ReadLoop();
    bool Fail(int fd, int error);
    // Waits until what was written to `fd` has left; false when it did not in the time it needs.
    bool DrainOutput(int fd) const;

    const std::string m_path;
    const uint32_t m_baudRate;
    int m_fd = -1;
    LinkByteSink* m_sink = nullptr;
    FdReader m_fdReader;
    std::thread m_reader;
    std::mutex m_writeMutex; // keeps the descriptor alive while a write is in progress
    std::atomic<int> m_lastError{0};
};
