/*
 * Tests TcpClient against a loopback listener: the client connects, sends, reports its state
 * through a handler and GetState, and feeds an attached sink from what it reads. Because state
 * changes arrive asynchronously, the tests poll every 5 ms up to the shared wait limit rather than
 * checking once. They cover block sizes, detaching and attaching again, a peer hang-up, refused or
 * malformed addresses and a prompt disconnect.
 */
#include "platform/TcpClient.h"

#include "RecordingSink.h"
#include "support/WaitLimit.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A listener on 127.0.0.1 at a free port.
class Loopback {
public:
    Loopback() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0 in the zeroed address, so bind picks a free one; getsockname then reads
        // it back into port.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 1), 0);
        EXPECT_EQ(::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
    }
    ~Loopback() {
        CloseClient();
        ::close(m_listener);
    }
    bool Accept() {
        // Polls first, so a client that never connects makes Accept return false after the wait
        // limit instead of blocking.
        pollfd in{m_listener, POLLIN, 0};
        if (::poll(&in, 1, kWaitLimitMs) != 1) {
            return false;
        }
        client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return client >= 0;
    }
    void CloseClient() {
        if (client >= 0) {
            ::close(client);
            client = -1;
        }
    }
    // Closes the listener, so its port refuses connections.
    void StopListening() {
        ::close(m_listener);
        // A fresh unbound socket takes the listener's place so the destructor still has a
        // descriptor to close, while the old port now refuses connections.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    }

    uint16_t port = 0;
    int client = -1;

private:
    int m_listener = -1;
};

// Looks at the condition every few milliseconds until it holds or the shared wait limit has
// passed (then false).
template <typename Condition> bool WaitFor(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + kWaitLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool WaitForState(const TcpClient& c, TcpClient::State state) {
    return WaitFor([&] { return c.GetState() == state; });
}

TEST(TcpClient, ConnectsSendsAndFeedsTheAttachedLinkInBlocksOfAtMost100) {
    Loopback server;
    TcpClient client;
    std::atomic<int> connectedCalls{0};
    // Atomic so the test thread can poll the count while the handler updates it.
    client.SetStateHandler([&](TcpClient::State s) {
        if (s == TcpClient::State::Connected) {
            ++connectedCalls;
        }
    });
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    ASSERT_TRUE(server.Accept());
    // The state is set before the handler hears of it: wait for the handler itself.
    ASSERT_TRUE(WaitFor([&] { return connectedCalls == 1; }));
    EXPECT_EQ(client.GetState(), TcpClient::State::Connected);

    const std::vector<uint8_t> frame = {0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
    ASSERT_TRUE(client.Send(frame));
    std::vector<uint8_t> got(frame.size());
    // MSG_WAITALL waits for all nine bytes, so a send that arrives in pieces still compares whole.
    ASSERT_EQ(::recv(server.client, got.data(), got.size(), MSG_WAITALL), static_cast<ssize_t>(got.size()));
    EXPECT_EQ(got, frame);

    RecordingSink sink;
    ASSERT_TRUE(client.Open(sink));
    // At most 100 bytes per block, 250 bytes take at least three Feed calls; the loop checks only
    // the limit, since a read may return fewer bytes.
    const std::vector<uint8_t> block(250, 0x5A);
    ASSERT_EQ(::send(server.client, block.data(), block.size(), 0), 250);
    ASSERT_TRUE(sink.WaitForBytes(250, kWaitLimit));
    EXPECT_EQ(sink.Bytes(), block);
    for (size_t n : sink.BlockSizes()) {
        EXPECT_LE(n, TcpClient::kReadBlock);
    }

    // Detached, the link hears nothing more; the connection stays.
    client.Detach();
    ASSERT_EQ(::send(server.client, block.data(), 10, 0), 10);
    // A later link marks the moment: once the byte sent after them reaches it, the reader has
    // passed the 10 bytes.
    RecordingSink later;
    ASSERT_TRUE(client.Open(later));
    const uint8_t marker = 0xA5;
    ASSERT_EQ(::send(server.client, &marker, 1, 0), 1);
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<uint8_t> bytes = later.Bytes();
        return !bytes.empty() && bytes.back() == marker;
    }));
    client.Detach();
    // Still 250: the 10 bytes sent while detached never reached the first sink.
    EXPECT_EQ(sink.Bytes().size(), 250u);
    EXPECT_EQ(client.GetState(), TcpClient::State::Connected);
    // One Connected call only: detaching and opening another sink do not reconnect.
    EXPECT_EQ(connectedCalls, 1);
}

TEST(TcpClient, PeerThatHangsUpLeavesTheClientClosed) {
    Loopback server;
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitForState(client, TcpClient::State::Connected));
    server.CloseClient();
    // Closing the accepted socket is a hang-up to the client, which moves it to Closed.
    ASSERT_TRUE(WaitForState(client, TcpClient::State::Closed));
    EXPECT_FALSE(client.Send(std::vector<uint8_t>{1, 2, 3}));
    client.Disconnect();
    // A closed client may connect again.
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    ASSERT_TRUE(server.Accept());
    EXPECT_TRUE(WaitForState(client, TcpClient::State::Connected));
}

TEST(TcpClient, RefusedOrMalformedAddress) {
    Loopback server;
    const uint16_t port = server.port;
    server.StopListening();
    TcpClient client;
    // Connect returns true even for a refused port; the refusal shows later as the Closed state.
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    EXPECT_TRUE(WaitForState(client, TcpClient::State::Closed));
    EXPECT_FALSE(client.Send(std::vector<uint8_t>{1}));
    client.Disconnect();

    TcpClient other;
    EXPECT_FALSE(other.Connect("localhost", port)); // no name look-up
    EXPECT_FALSE(other.Connect("127.0.0.300", port));
    // A host name and a malformed address fail in Connect itself, so the client never leaves Idle.
    EXPECT_EQ(other.GetState(), TcpClient::State::Idle);
}

TEST(TcpClient, DisconnectWhileConnectedReturnsPromptly) {
    Loopback server;
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port));
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitForState(client, TcpClient::State::Connected));
    EXPECT_TRUE(client.IsActive());
    // Disconnect returns with the state already Closed, without waiting for the peer.
    client.Disconnect();
    EXPECT_FALSE(client.IsActive());
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    char byte = 0;
    EXPECT_EQ(::recv(server.client, &byte, 1, 0), 0); // the server sees the close
}

} // namespace
