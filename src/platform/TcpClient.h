#pragma once

#include "link/LinkTransport.h"
#include "platform/FdReader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A TCP client to the processor's network port. Connecting and reading run on a thread of the
// client's own; Send may be called from any thread (the network link's worker writes through it).
// A link attached with Open receives every block read from the socket, at most kReadBlock bytes
// at a time.
class TcpClient final : public LinkTransport {
public:
    enum class State { Idle, Connecting, Connected, Closed };
    using StateHandler = std::function<void(State)>;

    static constexpr size_t kReadBlock = 100;
    static constexpr int kSendLimitMs = 1000;

    TcpClient();
    ~TcpClient() override;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Called on the client's thread at every change of state; must not block. Set before Connect.
    void SetStateHandler(StateHandler handler);
    // Starts connecting to a dotted IPv4 address (no name look-up). False for a malformed address,
    // or before Disconnect has ended the previous connection.
    bool Connect(const std::string& ipv4, uint16_t port, int connectLimitMs = 5000);
    // Ends the connection and waits for the client's thread.
    void Disconnect();
    State GetState() const { return m_state; }
    bool IsActive() const;

    // LinkTransport: the link gets the received bytes until Detach. The connection belongs to the
    // client's owner and outlives the link, so Close leaves it (and any later link) alone.
    bool Open(LinkByteSink& sink) override;
    // False while not connected: the link notices only the silence.
    bool Send(std::span<const uint8_t> frame) override;
    void Detach() override;
    void Close() override {}

private:
    void Run(uint32_t address, uint16_t port, int connectLimitMs);
    bool ConnectSocket(int fd, uint32_t address, uint16_t port, int connectLimitMs);
    void ReadLoop(int fd);
    void SetState(State state);

    std::atomic<State> m_state{State::Idle};
    StateHandler m_stateHandler;
    FdReader m_fdReader;
    std::thread m_thread;

    std::mutex m_sendMutex; // guards m_fd for writers
    int m_fd = -1;

    std::mutex m_sinkMutex;
    LinkByteSink* m_sink = nullptr;
};
