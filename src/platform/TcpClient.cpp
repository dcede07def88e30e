#include "TcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

TcpClient::TcpClient() = default;

TcpClient::~TcpClient() {
    Detach();
    Disconnect();
}

void TcpClient::SetStateHandler(StateHandler handler) {
    m_stateHandler = std::move(handler);
}

void TcpClient::SetState(State state) {
    m_state = state;
    if (m_stateHandler) {
        m_stateHandler(state);
    }
}

bool TcpClient::IsActive() const {
    return m_thread.joinable();
}

bool TcpClient::Connect(const std::string& ipv4, uint16_t port, int connectLimitMs) {
    if (m_thread.joinable()) {
        return false;
    }
    in_addr address{};
    if (::inet_pton(AF_INET, ipv4.c_str(), &address) != 1) {
        return false;
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_state = State::Connecting;
    try {
        m_thread = std::thread(&TcpClient::Run, this, address.s_addr, port, connectLimitMs);
    } catch (const std::system_error&) {
        ::close(m_wakeRead);
        ::close(m_wakeWrite);
        m_wakeRead = m_wakeWrite = -1;
        m_state = State::Idle;
        return false;
    }
    return true;
}

void TcpClient::Disconnect() {
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &stop, 1);
        m_thread.join();
    }
    for (int* fd : {&m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
    if (m_state != State::Idle) {
        m_state = State::Closed;
    }
}

void TcpClient::Run(uint32_t address, uint16_t port, int connectLimitMs) {
    if (m_stateHandler) {
        m_stateHandler(State::Connecting);
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetState(State::Closed);
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!ConnectSocket(fd, address, port, connectLimitMs)) {
        ::close(fd);
        SetState(State::Closed);
        return;
    }
    {
        std::lock_guard lock(m_sendMutex);
        m_fd = fd;
    }
    SetState(State::Connected);
    ReadLoop(fd);
    {
        std::lock_guard lock(m_sendMutex);
        m_fd = -1;
        ::close(fd);
    }
    SetState(State::Closed);
}

bool TcpClient::ConnectSocket(int fd, uint32_t address, uint16_t port, int connectLimitMs) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakeRead, POLLIN, 0}};
    int ready = 0;
    do {
        ready = ::poll(fds, 2, connectLimitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || fds[1].revents != 0) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

void TcpClient::ReadLoop(int fd) {
    uint8_t buffer[kReadBlock];
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return; // closed by the peer, or broken
        }
        std::lock_guard lock(m_sinkMutex);
        if (m_sink != nullptr) {
            m_sink->Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
        }
    }
}

bool TcpClient::Open(LinkByteSink& sink) {
    std::lock_guard lock(m_sinkMutex);
    if (m_sink != nullptr) {
        return false;
    }
    m_sink = &sink;
    return true;
}

void TcpClient::Detach() {
    std::lock_guard lock(m_sinkMutex);
    m_sink = nullptr;
}

bool TcpClient::Send(std::span<const uint8_t> frame) {
    std::lock_guard lock(m_sendMutex);
    if (m_fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendLimitMs);
    size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::send(m_fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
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
