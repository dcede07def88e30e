// The engine's own guarantees, over an in-memory transport: teardown, bounds and hand-over.
#include "PollUntil.h"
#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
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
    EXPECT_EQ(owner.Replies()[0].item.answers, 0x27);
    EXPECT_EQ(owner.Replies()[1].item.answers, -1);
    EXPECT_EQ(owner.Replies()[1].item.answersSequence, 0u);
    EXPECT_EQ(transport->Sent().size(), 2u);
    link.Feed(Ack(requests[1]));
    ASSERT_TRUE(transport->WaitForSent(3));
    EXPECT_EQ(transport->Sent(), requests);
    ASSERT_TRUE(owner.WaitForReplies(3, 30s));
    EXPECT_EQ(owner.Replies()[2].item.answersSequence, 2u);
    owner.Attach(nullptr);
}

// A processor that has answered twice sends what may be the copy of its last answer after the next
// request went out: the link holds it and waits, resending as for a missing answer; with no other
// answer by the time it would give up, the held reply is the answer, and no silence is reported.
// A line that doubled one answer: a reply that may be its copy waits moments, not a time-out,
// and is then the answer; nothing is resent.
TEST(LinkEngine, AReplyThatMayBeACopyWaitsMomentsThenAnswers) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LNetProc link(owner, transport, 1);
    owner.Attach(&link);
    link.SetRetries(1);
    link.SetTimeout(3000);
    ASSERT_TRUE(link.Open());
    const BSTM hello = LCmd(1, cmd::kHello).ToBytes();
    const BSTM identity = LCmd(1, cmd::kIdentity).ToBytes();
    const BSTM helloReply = ScriptedPeer::Acknowledge(hello);
    const BSTM identityReply = ScriptedPeer::Acknowledge(identity);
    ASSERT_TRUE(link.Submit(hello, true));
    ASSERT_TRUE(link.Submit(identity, true));
    ASSERT_TRUE(link.Submit(identity, true));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(helloReply);
    ASSERT_TRUE(transport->WaitForSent(2));
    link.Feed(helloReply); // a copy: it cannot answer the identity request
    link.Feed(identityReply);
    ASSERT_TRUE(transport->WaitForSent(3));
    link.Feed(identityReply); // the second request's answer, or the first one's copy
    ASSERT_TRUE(owner.WaitForReplies(4, 30s));
    EXPECT_TRUE(PollUntil([&] { return !link.IsBusy(); })) << "the link still waits";
    EXPECT_EQ(transport->Sent().size(), 3u) << "resent";
    const auto replies = owner.Replies();
    EXPECT_EQ(replies[1].item.answersSequence, 0u);
    EXPECT_EQ(replies[2].item.answersSequence, 2u);
    EXPECT_EQ(replies[3].item.answersSequence, 3u);
    EXPECT_LT(Ms(replies[3].at - replies[2].at), 1500) << "waited as for a missing answer";
    EXPECT_TRUE(owner.Events().empty());
    owner.Attach(nullptr);
}

// A request answered past its time-out was written twice; the answer to the resend that comes
// after the next request went out answers nothing, and the next request waits for its own.
TEST(LinkEngine, TheAnswerToAResendIsNotTheNextRequestsAnswer) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LNetProc link(owner, transport, 1);
    owner.Attach(&link);
    link.SetRetries(2);
    // One resend, then the late answer long before a second one would go out, however busy the
    // machine.
    link.SetTimeout(500);
    ASSERT_TRUE(link.Open());
    const BSTM name = LCmd(1, cmd::kPresetName).ToBytes();
    const BSTM store = CM_MCS_CMD(1, cmd::kStore, 4).ToBytes();
    const BSTM ack = MakeReplyFrame(1, cmd::kAck, {});
    ASSERT_TRUE(link.Submit(name, true));
    ASSERT_TRUE(link.Submit(store, true));
    ASSERT_TRUE(transport->WaitForSent(2)) << "not resent";
    std::this_thread::sleep_for(100ms); // the processor is late past the resend too
    link.Feed(ack);                     // the first write's late answer
    ASSERT_TRUE(transport->WaitForSent(3));
    link.Feed(ack); // the resend's answer
    link.Feed(ack); // the store's own answer
    ASSERT_TRUE(owner.WaitForReplies(3, 30s));
    EXPECT_TRUE(PollUntil([&] { return !link.IsBusy(); }));
    const std::vector<BSTM> sent = transport->Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], store);
    const auto replies = owner.Replies();
    EXPECT_EQ(replies[0].item.answersSequence, 1u);
    EXPECT_EQ(replies[1].item.answersSequence, 0u);
    EXPECT_EQ(replies[2].item.answersSequence, 2u);
    EXPECT_TRUE(owner.Events().empty());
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
