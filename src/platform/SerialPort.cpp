#include "SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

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

bool SerialPort::Fail(int fd, int error) {
    if (fd >= 0) {
        ::close(fd);
    }
    m_lastError = error;
    return false;
}

bool SerialPort::Open(LinkByteSink& sink) {
    if (m_fd >= 0) {
        return false;
    }
    speed_t speed{};
    if (!ToSpeed(m_baudRate, speed)) {
        return Fail(-1, EINVAL);
    }
    const int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Fail(-1, errno);
    }
    if (!::isatty(fd)) {
        return Fail(fd, ENOTTY);
    }
    // TIOCEXCL keeps other programs out; root is not kept out by it, so a lock as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return Fail(fd, EBUSY);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return Fail(fd, errno);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    ::tcflush(fd, TCIOFLUSH);

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return Fail(fd, error);
    }
    m_sink = &sink;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    {
        std::lock_guard lock(m_writeMutex);
        m_fd = fd;
    }
    try {
        m_reader = std::thread(&SerialPort::ReadLoop, this);
    } catch (const std::system_error& e) {
        Close();
        m_lastError = e.code().value();
        return false;
    }
    return true;
}

void SerialPort::ReadLoop() {
    uint8_t buffer[256];
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (fds[1].revents != 0) {
            return; // Close
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0) {
                m_sink->Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            break; // end of file or a read error: the device is gone
        }
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            break;
        }
    }
    m_sink->TransportFailed();
}

bool SerialPort::Send(std::span<const uint8_t> frame) {
    std::lock_guard lock(m_writeMutex);
    if (m_fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteLimitMs);
    size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::write(m_fd, frame.data() + done, frame.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd out{m_fd, POLLOUT, 0};
            ::poll(&out, 1, static_cast<int>(left.count()));
            continue;
        }
        return false;
    }
    return true;
}

void SerialPort::Detach() {
    if (m_reader.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &stop, 1);
        m_reader.join();
    }
}

void SerialPort::Close() {
    Detach();
    {
        std::lock_guard lock(m_writeMutex);
        if (m_fd >= 0) {
            ::tcflush(m_fd, TCIOFLUSH);
            ::ioctl(m_fd, TIOCNXCL);
            ::close(m_fd); // also drops the lock
            m_fd = -1;
        }
    }
    for (int* fd : {&m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    m_sink = nullptr;
}
