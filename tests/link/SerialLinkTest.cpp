// What only the serial link does: its port, its rate, its failure report and the extra resends.
#include "LinkRig.h"
#include "PollUntil.h"
#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/LCommProc.h"
#include "platform/SerialPort.h"
#include "support/WaitLimit.h"

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal pair whose master side a test drives by hand.
struct Pty {
    // Raw mode on the slave keeps the terminal driver from echoing or translating frame bytes.
    // path is the slave's device name: the SerialPort under test opens it, while the test writes
    // and reads on master.
    Pty() {
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios tio{};
        ::tcgetattr(slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
        path = ::ttyname(slave);
    }
    ~Pty() {
        if (master >= 0) {
            ::close(master);
        }
        ::close(slave);
    }
    // Closing the master is what the slave sees as a hang-up, and master becomes -1 so the
    // destructor skips it.
    void CloseMaster() {
        ::close(master);
        master = -1;
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

TEST(SerialLink, ReplyAtAnotherRateArrivesAsTheSlowMessage) {
    Pty pty;
    RecordingOwner owner;
    {
        // 9600 is the rate this link is opened at, and the acknowledge written to the master side
        // below is expected to reach owner as WM_LINK_REPLY_SLOW.
        LCommProc link(owner, std::make_shared<SerialPort>(pty.path, 9600), 1);
        owner.Attach(&link);
        ASSERT_TRUE(link.Open());
        ASSERT_TRUE(link.Submit(LCmd(1, cmd::kHello).ToBytes(), true));
        const BSTM reply = ScriptedPeer::Acknowledge(LCmd(1, cmd::kHello).ToBytes());
        ASSERT_EQ(::write(pty.master, reply.data(), reply.size()), static_cast<ssize_t>(reply.size()));
        ASSERT_TRUE(owner.WaitForReplies(1, kWaitLimit));
        EXPECT_EQ(owner.Replies()[0].item.message, WM_LINK_REPLY_SLOW);
        // owner is detached before the scope destroys the link, and owner itself lives on to the
        // end of the test.
        owner.Attach(nullptr);
    }
}

TEST(SerialLink, PortThatHangsUpEndsTheWorkerWithEventOne) {
    Pty pty;
    RecordingOwner owner;
    LCommProc link(owner, std::make_shared<SerialPort>(pty.path), 1);
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Submit(LCmd(5, cmd::kHello).ToBytes(), true));
    // Waiting until the master has bytes to read shows the hello was written, so the hang-up comes
    // after a frame and not before it.
    pollfd written{pty.master, POLLIN, 0}; // the hello has gone out
    ASSERT_EQ(::poll(&written, 1, kWaitLimitMs), 1);
    pty.CloseMaster();
    ASSERT_TRUE(owner.WaitForEvents(1, kWaitLimit));
    EXPECT_EQ(owner.Events()[0].item.code, LinkEventCode::PortFailed);
    EXPECT_EQ(owner.Events()[0].item.value, 0u); // the source byte of the last frame
    // The worker ends on its own thread, so IsOpen is polled until it turns false. After that,
    // Submit is refused and Close adds no second event.
    EXPECT_TRUE(PollUntil([&] { return !link.IsOpen(); }));
    EXPECT_FALSE(link.Submit(LCmd(5, cmd::kHello).ToBytes(), true));
    link.Close();
    EXPECT_EQ(owner.Events().size(), 1u);
}

// Open fails for a path that does not exist. It also fails again on a link already open, which
// stays open, and fails for a second link on a port the first link still holds.
TEST(SerialLink, OpenFailsForAMissingOrHeldPortAndTwice) {
    RecordingOwner owner;
    LCommProc missing(owner, std::make_shared<SerialPort>("/nonexistent/ttyNARVO"), 1);
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.Submit(LCmd(1, cmd::kHello).ToBytes(), true));

    Pty pty;
    LCommProc first(owner, std::make_shared<SerialPort>(pty.path), 1);
    ASSERT_TRUE(first.Open());
    EXPECT_FALSE(first.Open());
    EXPECT_TRUE(first.IsOpen());
    LCommProc second(owner, std::make_shared<SerialPort>(pty.path), 1);
    EXPECT_FALSE(second.Open());
    first.Close();
    // Closed, the port is free again; the closed link stays closed.
    EXPECT_FALSE(first.Open());
    LCommProc third(owner, std::make_shared<SerialPort>(pty.path), 1);
    EXPECT_TRUE(third.Open());
}

// With no retries, a 100 ms time-out and one extra resend, the silent peer gets the request and
// one resend 100 ms later. The report comes at about 200 ms, so there are two requests and the
// first event is no earlier than 200 ms.
TEST(SerialLink, ExtraResendMovesTheReportOneTimeoutLater) {
    RecordingOwner owner;
    auto rig = LinkRig::Make(LinkKind::Serial, owner);
    rig->peer().SetSilent();
    rig->link().SetRetries(0);
    rig->link().SetTimeout(100);
    rig->link().SetExtraResends(1);
    const auto submitted = Clock::now();
    ASSERT_TRUE(rig->link().Submit(CM_MCS_GAIN(1, 0, 1).ToBytes(), false));
    ASSERT_TRUE(owner.WaitForEvents(1, kWaitLimit));
    const auto requests = rig->peer().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(Ms(owner.Events()[0].at - submitted), 200);
    // Used up: the next report comes after one time-out, without a resend (the ceiling only
    // allows for a busy machine).
    ASSERT_TRUE(owner.WaitForEvents(2, kWaitLimit));
    EXPECT_EQ(rig->peer().Requests().size(), 2u);
    EXPECT_LE(Ms(owner.Events()[1].at - owner.Events()[0].at), 5000);
}

// Two retries mean the request plus two resends, so each link sends three requests; a resend count
// shared between the links would change these totals.
TEST(SerialLink, EachLinkCountsItsOwnResends) {
    RecordingOwner ownerA;
    RecordingOwner ownerB;
    auto a = LinkRig::Make(LinkKind::Serial, ownerA);
    auto b = LinkRig::Make(LinkKind::Serial, ownerB);
    for (LinkRig* rig : {a.get(), b.get()}) {
        rig->peer().SetSilent();
        rig->link().SetRetries(2);
        rig->link().SetTimeout(60);
    }
    ASSERT_TRUE(a->link().Submit(CM_MCS_GAIN(1, 0, 1).ToBytes(), false));
    std::this_thread::sleep_for(30ms); // staggers the two links' time-outs; only the counts matter
    ASSERT_TRUE(b->link().Submit(CM_MCS_GAIN(1, 0, 1).ToBytes(), false));
    ASSERT_TRUE(ownerA.WaitForEvents(1, kWaitLimit));
    ASSERT_TRUE(ownerB.WaitForEvents(1, kWaitLimit));
    EXPECT_EQ(a->peer().Requests().size(), 3u);
    EXPECT_EQ(b->peer().Requests().size(), 3u);
}

} // namespace
