// The network link writes through a client that outlives it: the main window keeps one
// connection for every link it opens over it.
#include "FdPeer.h"
#include "PollUntil.h"
#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/LNetProc.h"
#include "platform/TcpClient.h"
#include "support/WaitLimit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Two LNetProc links in turn use one TcpClient. Each must open, get a hello reply carrying its own
// generation, and leave the client connected once it is destroyed.
TEST(NetLink, LinksOneAfterAnotherShareTheConnection) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port stays 0, so the kernel picks a port and getsockname reads it back.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    auto client = std::make_shared<TcpClient>();
    ASSERT_TRUE(client->Connect("127.0.0.1", ntohs(address.sin_port)));
    pollfd in{listener, POLLIN, 0};
    // The poll waits for the pending connection so that accept4 cannot block.
    ASSERT_EQ(::poll(&in, 1, kWaitLimitMs), 1);
    const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(accepted, 0);
    ASSERT_TRUE(PollUntil([&] { return client->GetState() == TcpClient::State::Connected; }));
    ScriptedPeer script;
    {
        // The peer's scope ends before close(accepted) because it reads and writes that
        // descriptor.
        FdPeer peer(accepted, script);
        RecordingOwner owner;
        for (int round = 1; round <= 2; ++round) {
            LNetProc link(owner, client, 1);
            // Attaching lets the owner's dispatch thread call ReplyHandled on this round's link.
            owner.Attach(&link);
            link.SetTimeout(kWaitLimitMs);
            ASSERT_TRUE(link.Open()) << "round " << round;
            ASSERT_TRUE(link.Submit(LCmd(1, cmd::kHello).ToBytes(), true));
            // Replies pile up in the owner across rounds, so round n waits for n in total.
            ASSERT_TRUE(owner.WaitForReplies(static_cast<size_t>(round), kWaitLimit)) << "round " << round;
            // The newest reply carries this link's generation and not the earlier link's.
            EXPECT_EQ(owner.Replies().back().item.generation, link.Generation());
            // The link is detached before it is destroyed at the end of the round.
            owner.Attach(nullptr);
        }
        // Destroying both links left the shared connection open.
        EXPECT_EQ(client->GetState(), TcpClient::State::Connected);
    }
    client->Disconnect();
    ::close(accepted);
    ::close(listener);
}

} // namespace
