// The engine's own guarantees, over an in-memory transport: teardown, bounds and hand-over.
#include "PollUntil.h"
#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "model/LUnitControl.h"
#include "support/SimReplyFrame.h"
#include "support/WaitLimit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records what the link sends; a test may make Send block until released, or Open fail, or act
// as each frame goes out (on the link's worker, while it writes).
class MemoryTransport final : public LinkTransport {
public:
    bool Open(LinkByteSink&) override { return m_openResult; }
    bool Send(std::span<const uint8_t> frame) override {
        std::function<void(size_t)> onSend;
        size_t count = 0;
        {
            std::unique_lock lock(m_mutex);
            m_sent.emplace_back(frame.begin(), frame.end());
            count = m_sent.size();
            onSend = m_onSend;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_blockSends; });
        }
        if (onSend) {
            onSend(count);
        }
        return true;
    }
    void Detach() override {}
    void Close() override {}

    void SetOpenResult(bool ok) { m_openResult = ok; }
    // Called with the number of frames sent so far, the one going out included.
    void SetOnSend(std::function<void(size_t)> onSend) {
        std::lock_guard lock(m_mutex);
        m_onSend = std::move(onSend);
    }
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
        return m_changed.wait_for(lock, kWaitLimit, [&] { return m_sent.size() >= n; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<BSTM> m_sent;
    std::function<void(size_t)> m_onSend;
    bool m_blockSends = false;
    bool m_openResult = true;
};

BSTM Ack(const BSTM& request) {
    return ScriptedPeer::Acknowledge(request);
}

// The processor's reply to a read of chunk `n` of the image.
BSTM ImageChunk(uint8_t n) {
    std::vector<uint8_t> data(1 + LUnitControl::kChunkBytes, 0x5A);
    data[0] = n;
    return MakeReplyFrame(1, cmd::kImageChunkReply, data);
}

// A link of kind L over a memory transport, attached to a recording owner, waiting long for
// every answer.
template <typename L> struct MemoryLink {
    RecordingOwner owner;
    std::shared_ptr<MemoryTransport> transport = std::make_shared<MemoryTransport>();
    L link{owner, transport, 1};

    MemoryLink() {
        owner.Attach(&link);
        link.SetTimeout(kWaitLimitMs);
    }
    ~MemoryLink() { owner.Attach(nullptr); }
};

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
    // Returned after the stop limit, while the worker is still stuck: only this test releases it.
    EXPECT_GE(Ms(Clock::now() - start), 90);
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
    link.SetTimeout(kWaitLimitMs);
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
    MemoryLink<LCommProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    const std::vector<BSTM> requests = {CM_MCS_CMD(1, cmd::kReadImageChunk, 0).ToBytes(),
                                        CM_MCS_CMD(1, cmd::kReadPresetName, 0).ToBytes(),
                                        CM_MCS_CMD(1, cmd::kReadPresetName, 1).ToBytes()};
    for (const BSTM& r : requests) {
        ASSERT_TRUE(link.Submit(r, true));
    }
    ASSERT_TRUE(transport->WaitForSent(1));
    BSTM twice = ImageChunk(0);
    twice.insert(twice.end(), twice.begin(), twice.end());
    link.Feed(twice);
    // The copy was received before the second request went out: it answers nothing, and the
    // second request still waits for its own answer.
    ASSERT_TRUE(owner.WaitForReplies(2, kWaitLimit));
    EXPECT_EQ(owner.Replies()[0].item.answers, (ReplyAnswers{cmd::kReadImageChunk, 1}));
    EXPECT_EQ(owner.Replies()[1].item.answers, kAnswersNothing);
    ASSERT_TRUE(transport->WaitForSent(2));
    link.Feed(MakeReplyFrame(1, cmd::kReadPresetName, BSTM{0, 'a'}));
    ASSERT_TRUE(transport->WaitForSent(3));
    EXPECT_EQ(transport->Sent(), requests);
    ASSERT_TRUE(owner.WaitForReplies(3, kWaitLimit));
    EXPECT_EQ(owner.Replies()[2].item.answers, (ReplyAnswers{cmd::kReadPresetName, 2}));
}

// Bytes received before a request is written, then the processor's answer. A reply counts as
// received before the write only where its 0x10 0x02 came before it: noise the framer holds (a
// lone 0x10) or throws away (a frame too short for its length check, or one whose end is no
// frame's) says nothing of the frame after it, nor does noise that began a frame the answer then
// seemed to continue.
struct NoiseCase {
    const char* name;
    BSTM before;  // received before the write
    BSTM after;   // received after it, ahead of the answer
    bool answers; // the first frame received after the write is the answer
};

void PrintTo(const NoiseCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkEngineNoise : public testing::TestWithParam<NoiseCase> {};

TEST_P(LinkEngineNoise, OnlyAFrameBegunBeforeTheWriteAnswersNothing) {
    const NoiseCase& c = GetParam();
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    const BSTM request = GainRequest(0, 1);
    // Every received byte is framed before the link writes what was handed over after it.
    link.Feed(c.before);
    ASSERT_TRUE(link.Submit(request, false));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(c.after);
    link.Feed(Ack(request));
    const size_t count = c.answers ? 1 : 2;
    ASSERT_TRUE(owner.WaitForReplies(count, kWaitLimit));
    const auto replies = owner.Replies();
    ASSERT_EQ(replies.size(), count);
    ASSERT_EQ(replies.back().item.answers, (ReplyAnswers{cmd::kGain, 1}));
    EXPECT_EQ(replies.front().item.answers, c.answers ? (ReplyAnswers{cmd::kGain, 1}) : kAnswersNothing);
    EXPECT_TRUE(PollUntil([&] { return !link.IsBusy(); }));
    EXPECT_EQ(transport->Sent(), std::vector<BSTM>{request}) << "resent";
    EXPECT_TRUE(owner.Events().empty());
}

const BSTM kGainAck = Ack(GainRequest(0, 1));

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkEngineNoise,
    testing::Values(
        NoiseCase{"LoneDle", {0x10}, {}, true}, NoiseCase{"TwoDles", {0x10, 0x10}, {}, true},
        NoiseCase{"StrayByte", {0x55}, {}, true}, NoiseCase{"DleThenAStrayByte", {0x10, 0x55}, {}, true},
        // LEN 0: the frame never passes the length check of a network link, and is
        // dropped at its own end, which comes after the write.
        NoiseCase{
            "FrameTooShortDroppedAfterTheWrite", {0x10, 0x02, 0x01, 0x00, 0x00, 0x34}, {0x10, 0x03}, true},
        NoiseCase{"FrameBegunBeforeTheWrite", BSTM(kGainAck.begin(), kGainAck.begin() + 5),
                  BSTM(kGainAck.begin() + 5, kGainAck.end()), false},
        NoiseCase{"FrameStartAfterTheWrite", {}, {0x10, 0x02}, true},
        NoiseCase{"FrameStartWithLenAfterTheWrite", {}, {0x10, 0x02, 0x03}, true},
        NoiseCase{"FrameStartBeforeTheWrite", {0x10, 0x02}, {}, true},
        NoiseCase{"FrameCutOffBeforeTheWrite", BSTM(kGainAck.begin(), kGainAck.begin() + 6), {}, true}),
    [](const testing::TestParamInfo<NoiseCase>& info) { return std::string(info.param.name); });

// The 0x10 of the answer came before the write, its 0x02 after it: the frame began after it.
TEST(LinkEngine, AFrameWhoseStartCameAcrossTheWriteAnswers) {
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    const BSTM request = GainRequest(0, 1);
    link.Feed(BSTM{kGainAck[0]});
    ASSERT_TRUE(link.Submit(request, false));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(BSTM(kGainAck.begin() + 1, kGainAck.end()));
    ASSERT_TRUE(owner.WaitForReplies(1, kWaitLimit));
    EXPECT_EQ(owner.Replies()[0].item.frame, kGainAck);
    EXPECT_EQ(owner.Replies()[0].item.answers, (ReplyAnswers{cmd::kGain, 1}));
}

// Noise whose LEN reaches past the answer behind it would hold that answer until the time-out
// and a resend: at the time-out the answer is found inside it, and nothing is resent.
TEST(LinkEngine, AnAnswerInsideANoiseFrameIsFoundAtTheTimeOut) {
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    const BSTM request = GainRequest(0, 1);
    ASSERT_TRUE(link.Submit(request, false));
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(BSTM{0x10, 0x02, 0x01, 0x00, 0x40});
    link.Feed(kGainAck);
    // The bytes are in before the link takes the short time-out, which a stray byte (the noise
    // frame's next) makes it see.
    link.SetTimeout(1);
    link.Feed(BSTM{0x55});
    ASSERT_TRUE(owner.WaitForReplies(1, kWaitLimit));
    EXPECT_EQ(owner.Replies()[0].item.frame, kGainAck);
    EXPECT_EQ(owner.Replies()[0].item.answers, (ReplyAnswers{cmd::kGain, 1}));
    link.SetTimeout(kWaitLimitMs);
    EXPECT_TRUE(PollUntil([&] { return !link.IsBusy(); }));
    EXPECT_EQ(transport->Sent(), std::vector<BSTM>{request}) << "resent";
}

// A preset name request and a store behind it. The name request is written with a long time-out,
// which the owner then shortens, so that it is resent; from the resend on, the link waits as long
// as a busy machine may need again.
struct ResentName {
    static constexpr uint32_t kShortTimeoutMs = 200;
    RecordingOwner owner;
    std::shared_ptr<MemoryTransport> transport = std::make_shared<MemoryTransport>();
    LNetProc link{owner, transport, 1};
    const BSTM name = LCmd(1, cmd::kPresetName).ToBytes();
    const BSTM store = CM_MCS_CMD(1, cmd::kStore, 4).ToBytes();
    const BSTM ack = MakeReplyFrame(1, cmd::kAck, {});
    std::atomic<size_t> resendAt{2}; // how many frames are out with the resend (read by the link's worker)

    ResentName() {
        owner.Attach(&link);
        link.SetRetries(2);
        link.SetTimeout(kWaitLimitMs);
        // Set while the resend goes out, so that it is the only one.
        transport->SetOnSend([this](size_t sent) {
            if (sent == resendAt) {
                link.SetTimeout(kWaitLimitMs);
            }
        });
    }
    ~ResentName() {
        transport->SetOnSend(nullptr);
        owner.Attach(nullptr);
    }
    // One name request answered as soon as it is out: the link has timed the name request.
    bool NameTimed() {
        const size_t sent = transport->Sent().size();
        if (!link.Submit(name, true) || !transport->WaitForSent(sent + 1)) {
            return false;
        }
        link.Feed(ack);
        ++resendAt;
        return PollUntil([&] { return !link.IsBusy(); });
    }
    // Both submitted, and the name request written twice.
    bool Resent() {
        if (!link.Submit(name, true) || !link.Submit(store, true) || !transport->WaitForSent(resendAt - 1)) {
            return false;
        }
        // The link takes the shorter time-out at its next wait: a stray byte wakes it.
        link.SetTimeout(kShortTimeoutMs);
        link.Feed(BSTM{0x55});
        return transport->WaitForSent(resendAt);
    }
};

// A request answered past its time-out was written twice, and the processor answers both writes:
// the next request goes out only after the second answer, which answers nothing, and then gets
// its own. Nothing was timed on this link, so the wait for that second answer lasts up to the
// time-out the request was written with, here the test's whole wait limit.
TEST(LinkEngine, TheNextRequestWaitsForTheAnswerToAResend) {
    ResentName r;
    ASSERT_TRUE(r.link.Open());
    ASSERT_TRUE(r.Resent());
    r.link.Feed(r.ack); // the first write's late answer
    // Once the owner has handled it the store is handed over, and the link is free to write.
    ASSERT_TRUE(PollUntil([&] { return r.link.IsSettling() || r.transport->Sent().size() > 2; }));
    ASSERT_EQ(r.transport->Sent().size(), 2u) << "written before the resend was answered";
    r.link.Feed(r.ack); // the resend's answer
    ASSERT_TRUE(r.transport->WaitForSent(3));
    r.link.Feed(r.ack); // the store's own answer
    ASSERT_TRUE(r.owner.WaitForReplies(3, kWaitLimit));
    EXPECT_TRUE(PollUntil([&] { return !r.link.IsBusy(); }));
    EXPECT_EQ(r.transport->Sent(), (std::vector<BSTM>{r.name, r.name, r.store}));
    const auto replies = r.owner.Replies();
    EXPECT_EQ(replies[0].item.answers, (ReplyAnswers{cmd::kPresetName, 1}));
    EXPECT_EQ(replies[1].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[2].item.answers, (ReplyAnswers{cmd::kStore, 2}));
    EXPECT_TRUE(r.owner.Events().empty());
}

// Whether a close now would lose a request: none is queued, held back until the answers to the
// last one have come, or on its way to the device.
TEST(LinkEngine, AllWrittenOnlyOnceNoRequestIsQueuedHeldOrOnItsWay) {
    ResentName r;
    ASSERT_TRUE(r.link.Open());
    EXPECT_TRUE(r.link.AllWritten());
    ASSERT_TRUE(r.Resent());
    EXPECT_FALSE(r.link.AllWritten()) << "the store is queued";
    r.link.Feed(r.ack); // the first write's late answer: the store waits for the resend's answer
    ASSERT_TRUE(PollUntil([&] { return r.link.IsSettling(); }));
    EXPECT_EQ(r.link.QueuedCount(), 0u);
    EXPECT_FALSE(r.link.AllWritten()) << "the store is held back";
    r.transport->BlockSends(true);
    r.link.Feed(r.ack);
    ASSERT_TRUE(r.transport->WaitForSent(3));
    EXPECT_FALSE(r.link.AllWritten()) << "the store is on its way";
    r.transport->BlockSends(false);
    EXPECT_TRUE(PollUntil([&] { return r.link.AllWritten(); }));
    EXPECT_TRUE(r.link.Close());
    EXPECT_EQ(r.transport->Sent(), (std::vector<BSTM>{r.name, r.name, r.store}));
}

// A close says when a request handed over never went out.
TEST(LinkEngine, CloseSaysARequestHandedOverWasNotWritten) {
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(link.Submit(GainRequest(1, 1), false));
    ASSERT_TRUE(transport->WaitForSent(1));
    EXPECT_FALSE(link.Close());
    EXPECT_EQ(transport->Sent().size(), 1u);
}

// Where the second answer never comes (the first write was lost), the next request goes out once
// this processor's own answer time for the request has passed: no time-out, no silence.
TEST(LinkEngine, AResendAnsweredOnceCostsAWaitNotATimeout) {
    ResentName r;
    ASSERT_TRUE(r.link.Open());
    ASSERT_TRUE(r.NameTimed());
    ASSERT_TRUE(r.Resent());
    r.link.Feed(r.ack);
    ASSERT_TRUE(r.transport->WaitForSent(4));
    r.link.Feed(r.ack);
    ASSERT_TRUE(r.owner.WaitForReplies(3, kWaitLimit));
    EXPECT_EQ(r.transport->Sent(), (std::vector<BSTM>{r.name, r.name, r.name, r.store}));
    EXPECT_EQ(r.owner.Replies()[1].item.answers, (ReplyAnswers{cmd::kPresetName, 2}));
    EXPECT_EQ(r.owner.Replies()[2].item.answers, (ReplyAnswers{cmd::kStore, 3}));
    EXPECT_TRUE(r.owner.Events().empty());
}

// A chunk of another number that comes after the next chunk was asked for (a copy, a stray frame)
// answers nothing, so the chunk after that is not asked for on it; the chunk of the number asked
// for is the answer.
TEST(LinkEngine, AChunkOfAnotherNumberAnswersNothing) {
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    ASSERT_TRUE(link.Open());
    const std::vector<BSTM> chunks = {CM_MCS_CMD(1, cmd::kReadImageChunk, 0).ToBytes(),
                                      CM_MCS_CMD(1, cmd::kReadImageChunk, 1).ToBytes(),
                                      CM_MCS_CMD(1, cmd::kReadImageChunk, 2).ToBytes()};
    for (const BSTM& c : chunks) {
        ASSERT_TRUE(link.Submit(c, true));
    }
    ASSERT_TRUE(transport->WaitForSent(1));
    link.Feed(ImageChunk(0));
    ASSERT_TRUE(transport->WaitForSent(2));
    link.Feed(ImageChunk(0)); // a late copy
    link.Feed(ImageChunk(9)); // a stray chunk
    ASSERT_TRUE(owner.WaitForReplies(3, kWaitLimit));
    EXPECT_EQ(transport->Sent().size(), 2u);
    link.Feed(ImageChunk(1));
    ASSERT_TRUE(owner.WaitForReplies(4, kWaitLimit));
    ASSERT_TRUE(transport->WaitForSent(3));
    EXPECT_EQ(transport->Sent(), chunks);
    const auto replies = owner.Replies();
    EXPECT_EQ(replies[0].item.answers, (ReplyAnswers{cmd::kReadImageChunk, 1}));
    EXPECT_EQ(replies[1].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[2].item.answers, kAnswersNothing);
    EXPECT_EQ(replies[3].item.answers, (ReplyAnswers{cmd::kReadImageChunk, 2}));
}

TEST(LinkEngine, FloodWhileTheOwnerIsBusyIsBoundedAndFramingRecovers) {
    MemoryLink<LNetProc> m;
    auto& [owner, transport, link] = m;
    owner.SetHold(true);
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Submit(GainRequest(0, 1), false));
    link.Feed(Ack(GainRequest(0, 1)));
    ASSERT_TRUE(owner.WaitForReplies(1, kWaitLimit));
    const BSTM flood(3 * LinkEngine::kReceiveCapacity, 0xEE);
    link.Feed(flood);
    EXPECT_GE(link.DroppedBytes(), 2 * LinkEngine::kReceiveCapacity);
    owner.SetHold(false);
    owner.ReleaseHeld();
    // Once the worker has worked through the flood there is room again: an answer fed until then
    // comes through.
    EXPECT_TRUE(PollUntil([&] {
        link.Feed(Ack(GainRequest(0, 2)));
        return owner.WaitForReplies(2, 20ms);
    }));
    ASSERT_GE(owner.Replies().size(), 2u);
    EXPECT_EQ(owner.Replies()[1].item.frame, Ack(GainRequest(0, 2)));
}

TEST(LinkEngine, ReplyBeforeAnyRequestCarriesZeroMilliseconds) {
    RecordingOwner owner;
    auto transport = std::make_shared<MemoryTransport>();
    LUsbProc link(owner, transport, 1);
    owner.Attach(&link);
    ASSERT_TRUE(link.Open());
    link.Feed(Ack(GainRequest(0, 1)));
    ASSERT_TRUE(owner.WaitForReplies(1, kWaitLimit));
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
