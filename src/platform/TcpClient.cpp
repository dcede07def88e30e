/*
 * Connects a non-blocking TCP socket on a thread of its own and reads from it until woken, while
 * links attach and detach apart from the connection. Connect prepares the FdReader's wake channel
 * and starts Run. Run makes the socket, waits for the connection within the limit or until a wake,
 * publishes the descriptor under m_sendMutex and reads, then withdraws and closes it under the
 * same mutex, reporting states through SetState. Received blocks reach the sink under m_sinkMutex,
 * so Detach never races a Feed.
 */
#include "TcpClient.h"

#include "platform/FdWriter.h"

#include <arpa/inet.h>
#include <cerrno>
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

// m_state is atomic for GetState on other threads; the handler runs on whichever thread calls
// this, in Run the client's own.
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
    // A thread that has finished but was not joined still blocks a new Connect until Disconnect
    // joins it.
    if (m_thread.joinable()) {
        return false;
    }
    in_addr address{};
    if (::inet_pton(AF_INET, ipv4.c_str(), &address) != 1) {
        return false;
    }
    if (!m_fdReader.OpenWake()) {
        return false;
    }
    // Set directly, not through SetState, so the handler is not called on the caller's thread; Run
    // announces Connecting on its own.
    m_state = State::Connecting;
    try {
        m_thread = std::thread(&TcpClient::Run, this, address.s_addr, port, connectLimitMs);
    } catch (const std::system_error&) {
        m_fdReader.CloseWake();
        m_state = State::Idle;
        return false;
    }
    return true;
}

void TcpClient::Disconnect() {
    if (m_thread.joinable()) {
        m_fdReader.Wake();
        m_thread.join();
    }
    m_fdReader.CloseWake();
    // Idle stays Idle when nothing was ever connected; otherwise the state becomes Closed without
    // calling the handler.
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
        // Clearing m_fd and closing inside one lock keeps a Send from writing to a closed or
        // reused descriptor number.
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
    // A non-blocking connect normally fails with EINPROGRESS; success at once is handled too.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    // Waits for writability or a wake; a negative limit lets poll wait without end, and each EINTR
    // restarts with the full limit.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {m_fdReader.WakeFd(), POLLIN, 0}};
    int ready = 0;
    do {
        ready = ::poll(fds, 2, connectLimitMs);
    } while (ready < 0 && errno == EINTR);
    // A timeout, a poll error or a wake all count as a failed connection.
    if (ready <= 0 || fds[1].revents != 0) {
        return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // Writability alone does not mean success: SO_ERROR holds the connect's result, such as
    // ECONNREFUSED.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

void TcpClient::ReadLoop(int fd) {
    uint8_t buffer[kReadBlock];
    m_fdReader.Run(fd, buffer, [this](std::span<const uint8_t> block) {
        // Timed before taking the lock, so waiting on Open or Detach does not shift the arrival
        // time.
        const auto arrivedAt = LinkByteSink::Clock::now();
        std::lock_guard lock(m_sinkMutex);
        // Blocks that arrive while no link is attached are dropped.
        if (m_sink != nullptr) {
            m_sink->Feed(block, arrivedAt);
        }
    });
}

bool TcpClient::Open(LinkByteSink& sink) {
    std::lock_guard lock(m_sinkMutex);
    // One link at a time: a second Open fails until Detach.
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
    // MSG_NOSIGNAL makes a write to a peer that has closed fail with EPIPE instead of raising
    // SIGPIPE.
    return WriteWithin(m_fd, frame, kSendLimitMs, [](int fd, const uint8_t* data, size_t size) {
        return ::send(fd, data, size, MSG_NOSIGNAL);
    });
}
