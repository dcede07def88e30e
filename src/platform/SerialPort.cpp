/*
 * Opens a serial device in raw 8N1 mode without flow control, claims it with both an advisory
 * flock and TIOCEXCL, and runs a reader thread that hands each received block to the link's sink.
 * Open prepares the FdReader's wake channel before it publishes the descriptor and starts the
 * thread. Close stops that thread first (Detach wakes and joins it), then, under the write mutex,
 * drains pending output, gives up exclusive use and closes. Send writes under the same mutex, so a
 * close never takes the descriptor away during a write.
 */
#include "SerialPort.h"

#include "platform/FdWriter.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// Maps a rate in baud to its termios constant; any other rate, such as 230400, returns false, and
// Open then fails with EINVAL before the device is opened.
bool ToSpeed(uint32_t baud, speed_t& speed) {
    switch (baud) {
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    default:
        return false;
    }
}

} // namespace

SerialPort::SerialPort(std::string path, uint32_t baudRate) : m_path(std::move(path)), m_baudRate(baudRate) {}

SerialPort::~SerialPort() {
    Close();
}

// Pass -1 when nothing was opened yet; returning false lets each failing step of Open end with
// `return Fail(...)`.
bool SerialPort::Fail(int fd, int error) {
    if (fd >= 0) {
        ::close(fd);
    }
    m_lastError = error;
    return false;
}

bool SerialPort::Open(LinkByteSink& sink) {
    // A second Open on an open port is refused and leaves m_lastError as it was.
    if (m_fd >= 0) {
        return false;
    }
    speed_t speed{};
    if (!ToSpeed(m_baudRate, speed)) {
        return Fail(-1, EINVAL);
    }
    // O_NOCTTY keeps the port from becoming this process's controlling terminal.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Fail(-1, errno);
    }
    if (!::isatty(fd)) {
        return Fail(fd, ENOTTY);
    }
    // TIOCEXCL keeps other programs out; root is not kept out by it, so a lock as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB fails at once when another descriptor holds the lock; whatever errno flock set,
        // this is reported as EBUSY.
        return Fail(fd, EBUSY);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return Fail(fd, errno);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        // errno is saved first because the TIOCNXCL ioctl may overwrite it.
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    ::cfmakeraw(&tio);
    // Clears the size, parity, two-stop-bit and hardware-flow bits, then sets eight bits, ignores
    // the modem lines (CLOCAL) and enables the receiver; software flow control is cleared so
    // XON/XOFF bytes inside frames pass as data.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With VMIN and VTIME both 0, a read returns at once with whatever has arrived, possibly
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    ::tcflush(fd, TCIOFLUSH);

    // The wake channel must exist before the reader thread starts, since Detach ends the loop
    // through it.
    if (!m_fdReader.OpenWake()) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    // The sink is set before the thread starts; m_fd is published under the write mutex, so a
    // concurrent Send sees either -1 or the configured descriptor.
    m_sink = &sink;
    {
        std::lock_guard lock(m_writeMutex);
        m_fd = fd;
    }
    try {
        m_reader = std::thread(&SerialPort::ReadLoop, this);
    } catch (const std::system_error& e) {
        // Close also closes the descriptor, releases TIOCEXCL, closes the wake channel and clears
        // the sink; the thread's error code is then recorded.
        Close();
        m_lastError = e.code().value();
        return false;
    }
    return true;
}

void SerialPort::ReadLoop() {
    uint8_t buffer[256];
    // m_fd is read here without the mutex; Close resets it only after Detach has joined this
    // thread.
    const auto end = m_fdReader.Run(m_fd, buffer, [this](std::span<const uint8_t> block) {
        m_sink->Feed(block, LinkByteSink::Clock::now());
    });
    // Other ends of the read loop are not reported to the sink.
    if (end == FdReader::End::Failed) {
        m_sink->TransportFailed();
    }
}

bool SerialPort::Send(std::span<const uint8_t> frame) {
    std::lock_guard lock(m_writeMutex);
    if (m_fd < 0) {
        return false;
    }
    // The mutex stays held while WriteWithin waits, up to kWriteLimitMs, so a Close waits at most
    // about that long for a write.
    return WriteWithin(m_fd, frame, kWriteLimitMs,
                       [](int fd, const uint8_t* data, size_t size) { return ::write(fd, data, size); });
}

void SerialPort::Detach() {
    if (m_reader.joinable()) {
        m_fdReader.Wake();
        m_reader.join();
    }
}

// A failed ioctl or an empty queue counts as drained. Example at 115200 baud with 1152 bytes
// queued: 1152*10*1000/115200 = 100, +1 = 101 ms, plus the 50 ms margin = 151 ms, checked every
// millisecond.
bool SerialPort::DrainOutput(int fd) const {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
        return true;
    }
    // Ten bits a byte (start, eight data, stop) at the port's rate, and a margin for the driver.
    const auto needed = std::chrono::milliseconds(static_cast<int64_t>(queued) * 10 * 1000 / m_baudRate + 1) +
                        std::chrono::milliseconds(kDrainMarginMs);
    const auto deadline = std::chrono::steady_clock::now() + needed;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
            return true;
        }
    }
    return false;
}

void SerialPort::Close() {
    // The reader thread must be gone before its descriptor is closed.
    Detach();
    {
        std::lock_guard lock(m_writeMutex);
        if (m_fd >= 0) {
            // What was written leaves first (the last request before a close is often the one that
            // matters, a restart after a download); only what came in and what cannot leave within
            // its time at this rate are thrown away.
            ::tcflush(m_fd, DrainOutput(m_fd) ? TCIFLUSH : TCIOFLUSH);
            ::ioctl(m_fd, TIOCNXCL);
            ::close(m_fd); // also drops the lock
            m_fd = -1;
        }
    }
    // Closed only after the thread that polls it has been joined.
    m_fdReader.CloseWake();
    m_sink = nullptr;
}
