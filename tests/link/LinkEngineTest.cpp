// The engine's own guarantees, over an in-memory transport: teardown, bounds and hand-over.
#include "PollUntil.h"
#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "model/LUnitControl.h"
#include "support/SimReplyFrame.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records what the link sends; a test may make Send block until released, or Open fail.
class MemoryTransport final : public LinkTransport {
public:
    bool Open(LinkByteSink&) override { return m_openResult; }
    bool Send(std::span<const uint8_t> frame) override {
        std::unique_lock lock(m_mutex);
        m_sent.emplace_back(frame.begin(), frame.end());
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_blockSends; });
        return true;
    }
    void Detach() override {}
    void Close() override {}

    void SetOpenResult(bool ok) { m_openResult = ok; }
    void BlockSends(bool block) {
        std::lock_guard lock(m_mutex);
        m_blockSends = block;
        m_changed.notify_all();
    }
    std::vector<BSTM> Sent() const {
        std::lock_guard lock(m_mutex);
        return m_sent;
    }
    bool WaitForSent(size_t n) const {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 30s, [&] { return m_sent.size() >= n; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<BSTM> m_sent;
    bool m_blockSends = false;
    bool m_openResult = true;
};

BSTM Ack(const BSTM& request) {
    return ScriptedPeer::Acknowledge(request);
}

TEST(LinkEngine, WorkerStuckInTheDeviceGivesEventFiveAndOutlivesItsLinkSafely) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    transport->BlockSends(true);
    auto link = std::make_unique<LNetProc>(owner, transport, 1);
    link->SetStopLimit(100);
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(transport->WaitForSent(1));
    const auto start = Clock::now();
    link->Close();
    EXPECT_GE(Ms(Clock::now() - start), 90);
    EXPECT_LT(Ms(Clock::now() - start), 5000); // only the stop limit, with room for a busy machine
    ASSERT_EQ(owner.Events().size(), 1u);
    EXPECT_EQ(owner.Events()[0].item.code, LinkEventCode::StopTimedOut);
    EXPECT_EQ(owner.Events()[0].item.value, 0u);
    link.reset(); // the worker still runs: it must keep what it uses

    transport->BlockSends(false);
    EXPECT_TRUE(PollUntil(
        [&] { return transport.use_count() == 1; })); // the late worker ended and let go of everything
    EXPECT_EQ(owner.Events().size(), 1u);
    EXPECT_TRUE(owner.Replies().empty());
}

TEST(LinkEngine, OwnerMayCloseTheLinkWhileHandlingAReply) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LUsbProc link(owner, transport, 1);
    owner.Attach(&link);
    std::atomic<bool> closed{false};
    owner.SetOnReply([&](const LinkReply&) {
        link.Close(); // the worker waits for this very dispatch
        closed = true;
    });
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(link.Submit(GainRequest(1, 1), false));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(Ack(GainRequest(0, 1)));
    EXPECT_TRUE(PollUntil([&] { return closed.load(); }));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(transport->Sent().size(), 1u);
    EXPECT_TRUE(owner.Events().empty());
    owner.Attach(nullptr);
}

TEST(LinkEngine, DoubledReplyNeitherLosesNorSkipsAQueuedRequest) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LCommProc link(owner, transport, 1);
    owner.Attach(&link);
    ASSERT_TRUE(link.Open());
    const std::vector<BSTM> requests = {LCmd(1, 0x27).ToBytes(), CM_MCS_CMD(1, 0x29, 0).ToBytes(),
                                        CM_MCS_CMD(1, 0x29, 1).ToBytes()};
    for (const BSTM& r : requests) {
        ASSERT_TRUE(link.Submit(r, true));
    }
    ASSERT_TRUE(transport->WaitForSent(1));
    BSTM twice = Ack(requests[0]);
    twice.insert(twice.end(), twice.begin(), twice.end());
    link.Feed(twice);
    // The copy was received before the second request went out: it answers nothing, and the
    // second request still waits for its own answer.
    ASSERT_TRUE(owner.WaitForReplies(2, 30s));
    EXPECT_EQ(owner.Replies()[0].item.answers, (ReplyAnswers{0x27, 1}));
    EXPECT_EQ(owner.Replies()[1].item.answers, kAnswersNothing);
    ASSERT_TRUE(transport->WaitForSent(2));
    link.Feed(Ack(requests[1]));
    ASSERT_TRUE(transport->WaitForSent(3));
    EXPECT_EQ(transport->Sent(), requests);
    ASSERT_TRUE(owner.WaitForReplies(3, 30s));
    EXPECT_EQ(owner.Replies()[2].item.answers, (ReplyAnswers{0x29, 2}));
    owner.Attach(nullptr);
}

// A preset name request and a store behind it, on a link that resends once a second: the name
// request goes unanswered until it has been resent.
struct ResentName {
    RecordingOwner owner;
    std::shared_ptr<MemoryTransport> transport = std::make_shared<MemoryTransport>();
    LNetProc link{owner, transport, 1};
    const BSTM name = LCmd(1, cmd::kPresetName).ToBytes();
    const BSTM store = CM_MCS_CMD(1, cmd::kStore, 4).ToBytes();
    const BSTM ack = MakeReplyFrame(1, cmd::kAck, {});

    ResentName() {
        owner.Attach(&link);
        link.SetRetries(2);
        link.SetTimeout(1000);
    }
    ~ResentName() { owner.Attach(nullptr); }
    // Both submitted, and the name request written twice.
    bool Resent() {
        return link.Open() && link.Submit(name, true) && link.Submit(store, true) &&
               transport->WaitForSent(2);
    }
};

// A request answered past its time-out was written twice, and the processor answers both writes:
// the next request goes out only after the second answer, which answers nothing, and then gets
// its own. The wait for that second answer is bounded by the time-out (nothing was timed on this
// link), so the test gives a busy machine a whole second before the next write could be due.
TEST(LinkEngine, TheNextRequestWaitsForTheAnswerToAResend) {
    ResentName r;
    ASSERT_TRUE(r.Resent());
    r.link.Feed(r.ack); // the first write's late answer
    ASSERT_TRUE(r.owner.WaitForReplies(1, 30s));
    EXPECT_EQ(r.transport->Sent().size(), 2u) << "written before the resend was answered";
    r.link.Feed(r.ack); // the resend's answer
    ASSERT_TRUE(r.transport->WaitForSent(3));
    r.link.Feed(r.ack); // the store's own answer
    ASSERT_TRUE(r.owner.WaitForReplies(3, 30s));
    EXPECT_TRUE(PollUntil([&] { return !r.link.IsBusy(); }));
    EXPECT_EQ(r.transport->Sent(), (std::vector<BSTM>{r.name, r.name, r.store}));
    const auto replies = r.owner.Replies();
    EXPECT_EQ(replies[0].item.answers, (ReplyAnswers{cmd::kPresetName, 1}));
    EXPECT_EQ(replies[1].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[2].item.answers, (ReplyAnswers{cmd::kStore, 2}));
    EXPECT_TRUE(r.owner.Events().empty());
}

// Where the second answer never comes (the first write was lost), the next request goes out once
// the wait for it is over: no time-out, no silence.
TEST(LinkEngine, AResendAnsweredOnceCostsAWaitNotATimeout) {
    ResentName r;
    ASSERT_TRUE(r.Resent());
    r.link.Feed(r.ack);
    ASSERT_TRUE(r.transport->WaitForSent(3));
    r.link.Feed(r.ack);
    ASSERT_TRUE(r.owner.WaitForReplies(2, 30s));
    EXPECT_EQ(r.transport->Sent(), (std::vector<BSTM>{r.name, r.name, r.store}));
    EXPECT_EQ(r.owner.Replies()[1].item.answers, (ReplyAnswers{cmd::kStore, 2}));
    EXPECT_TRUE(r.owner.Events().empty());
}

// A chunk of another number that comes after the next chunk was asked for (a copy, a stray frame)
// answers nothing; the chunk of the number asked for is the answer.
TEST(LinkEngine, AChunkOfAnotherNumberAnswersNothing) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LNetProc link(owner, transport, 1);
    owner.Attach(&link);
    ASSERT_TRUE(link.Open());
    const BSTM chunk0 = CM_MCS_CMD(1, cmd::kReadImageChunk, 0).ToBytes();
    const BSTM chunk1 = CM_MCS_CMD(1, cmd::kReadImageChunk, 1).ToBytes();
    const auto reply = [](uint8_t n) {
        std::vector<uint8_t> data(1 + LUnitControl::kChunkBytes, 0x5A);
        data[0] = n;
        return MakeReplyFrame(1, cmd::kImageChunkReply, data);
    };
    ASSERT_TRUE(link.Submit(chunk0, true));
    ASSERT_TRUE(link.Submit(chunk1, true));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(reply(0));
    ASSERT_TRUE(transport->WaitForSent(2));
    link.Feed(reply(0)); // a late copy
    link.Feed(reply(9)); // a stray chunk
    link.Feed(reply(1));
    ASSERT_TRUE(owner.WaitForReplies(4, 30s));
    const auto replies = owner.Replies();
    EXPECT_EQ(replies[0].item.answers, (ReplyAnswers{cmd::kReadImageChunk, 1}));
    EXPECT_EQ(replies[1].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[2].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[3].item.answers, (ReplyAnswers{cmd::kReadImageChunk, 2}));
    owner.Attach(nullptr);
}

TEST(LinkEngine, FloodWhileTheOwnerIsBusyIsBoundedAndFramingRecovers) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LNetProc link(owner, transport, 1);
    owner.Attach(&link);
    owner.SetHold(true);
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Submit(GainRequest(0, 1), false));
    link.Feed(Ack(GainRequest(0, 1)));
    ASSERT_TRUE(owner.WaitForReplies(1, 30s));
    const BSTM flood(3 * LinkEngine::kReceiveCapacity, 0xEE);
    link.Feed(flood);
    EXPECT_GE(link.DroppedBytes(), 2 * LinkEngine::kReceiveCapacity);
    owner.SetHold(false);
    owner.ReleaseHeld();
    // Once the worker has worked through the flood there is room again.
    for (int i = 0; i < 100 && owner.Replies().size() < 2; ++i) {
        link.Feed(Ack(GainRequest(0, 2)));
        owner.WaitForReplies(2, 20ms);
    }
    ASSERT_GE(owner.Replies().size(), 2u);
    EXPECT_EQ(owner.Replies()[1].item.frame, Ack(GainRequest(0, 2)));
    owner.Attach(nullptr);
}

TEST(LinkEngine, ReplyBeforeAnyRequestCarriesZeroMilliseconds) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LUsbProc link(owner, transport, 1);
    owner.Attach(&link);
    ASSERT_TRUE(link.Open());
    link.Feed(Ack(GainRequest(0, 1)));
    ASSERT_TRUE(owner.WaitForReplies(1, 30s));
    EXPECT_EQ(owner.Replies()[0].item.elapsedMs, 0u);
    EXPECT_FALSE(link.IsBusy());
    owner.Attach(nullptr);
}

TEST(LinkEngine, FailedOpenLeavesNothingRunning) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    transport->SetOpenResult(false);
    LNetProc link(owner, transport, 1);
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.Submit(GainRequest(0, 1), false));
    link.Feed(Ack(GainRequest(0, 1)));
    link.Close();
    link.Close();
    EXPECT_TRUE(transport->Sent().empty());
    EXPECT_TRUE(owner.Replies().empty());
}

TEST(LinkEngine, EveryLinkHasItsOwnGeneration) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LCommProc a(owner, transport, 1);
    LUsbProc b(owner, transport, 1);
    LNetProc c(owner, transport, 1);
    EXPECT_LT(a.Generation(), b.Generation());
    EXPECT_LT(b.Generation(), c.Generation());
    EXPECT_EQ(a.Kind(), LinkKind::Serial);
    EXPECT_EQ(b.Kind(), LinkKind::Usb);
    EXPECT_EQ(c.Kind(), LinkKind::Net);
    EXPECT_EQ(a.Timeout(), 800u);
    EXPECT_EQ(a.Retries(), 2);
}

} // namespace
