#pragma once

#include <cstdint>
#include <functional>
#include <span>

// The reader thread of a device (serial port, socket): waits on the device's descriptor and on a
// wake pipe of its own, hands every block read on, and ends when another thread wakes it or the
// device is gone.
class FdReader {
public:
    enum class End { Woken, Failed };
    using BlockHandler = std::function<void(std::span<const uint8_t>)>;

    FdReader() = default;
    ~FdReader();
    FdReader(const FdReader&) = delete;
    FdReader& operator=(const FdReader&) = delete;

    // Creates the wake pipe; false, with errno set, when it cannot.
    bool OpenWake();
    // From any thread: ends a running Run, and every later one until CloseWake.
    void Wake();
    // Only once the reading thread has ended.
    void CloseWake();
    // Readable once Wake has been called: for other waits of the reading thread (a connect).
    int WakeFd() const { return m_wakeRead; }

    // Reads fd in blocks of at most buffer.size() bytes, handing each to onBlock, until Wake
    // (Woken) or until the device reaches its end, hangs up or fails (Failed).
    End Run(int fd, std::span<uint8_t> buffer, const BlockHandler& onBlock) const;

private:
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
