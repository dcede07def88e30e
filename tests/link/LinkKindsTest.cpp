// The behaviour every kind of link shares, run over a pseudo-terminal (serial), the in-process HID
// device (USB) and a loopback TCP connection (network).
#include "LinkRig.h"
#include "PollUntil.h"
#include "link/LinkTrace.h"
#include "support/WaitLimit.h"

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a link may take for what must come; a busy machine may need all of it.
constexpr auto kWait = kWaitLimit;
// A ceiling for "soon" where a link must not wait for something (a held reply, a stuck worker,
// bytes that never make a frame): far past what it takes even on a busy machine, far short of
// the wait it would otherwise be stuck in.
constexpr long kLateMs = 5000;

BSTM HandBuiltReply(uint8_t command, std::initializer_list<uint8_t> data) {
    // A reply from device 1, built by hand so the data may be any length.
    BSTM frame;
    frame.reserve(data.size() + frame::kMinSize);
    for (uint8_t b : {uint8_t{0x10}, uint8_t{0x02}, uint8_t{0x01}, uint8_t{0x00},
                      static_cast<uint8_t>(data.size() + 1), command}) {
        frame.push_back(b);
    }
    for (uint8_t b : data) {
        frame.push_back(b);
    }
    frame.push_back(0x10);
    frame.push_back(0x03);
    uint8_t x = 0;
    for (uint8_t b : frame) {
        x ^= b;
    }
    frame.push_back(x);
    return frame;
}

class LinkKinds : public testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override { m_rig = LinkRig::Make(GetParam(), m_owner); }
    void TearDown() override { m_rig.reset(); }

    Link& link() { return m_rig->link(); }
    ScriptedPeer& peer() { return m_rig->peer(); }

    RecordingOwner m_owner;
    std::unique_ptr<LinkRig> m_rig;
};

TEST_P(LinkKinds, IdleLinkWritesAtOnceAndGoesIdleAfterTheReply) {
    link().SetTimeout(kWaitLimitMs);
    peer().SetSilent();
    const auto submitted = Clock::now();
    ASSERT_TRUE(link().Submit(LCmd(1, cmd::kHello).ToBytes(), true));
    EXPECT_TRUE(link().IsBusy());
    ASSERT_TRUE(peer().WaitForRequests(1, kWait));
    EXPECT_TRUE(link().IsBusy());
    m_rig->SendWhole(ScriptedPeer::Acknowledge(LCmd(1, cmd::kHello).ToBytes()));
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    const auto reply = m_owner.Replies()[0].item;
    EXPECT_EQ(reply.message, WM_LINK_REPLY);
    EXPECT_EQ(reply.generation, link().Generation());
    EXPECT_EQ(reply.frame, ScriptedPeer::Acknowledge(LCmd(1, cmd::kHello).ToBytes()));
    EXPECT_LE(reply.elapsedMs, static_cast<uint32_t>(Ms(Clock::now() - submitted))); // counted from the write
    EXPECT_TRUE(PollUntil([&] { return !link().IsBusy(); }));
    ASSERT_EQ(peer().Requests().size(), 1u);
    EXPECT_EQ(peer().Requests()[0].frame, LCmd(1, cmd::kHello).ToBytes());
}

TEST_P(LinkKinds, ValueRequestsWaitingForTheLinkReachTheProcessorInOrder) {
    link().SetTimeout(kWaitLimitMs);
    peer().SetSilent();
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(peer().WaitForRequests(1, kWait));
    const uint8_t name[8] = {'V', 'o', 'c'};
    const BSTM nameReq = CM_MCS_CHANNEL_NAME(1, 0, name).ToBytes();
    PeqBand band{};
    const std::vector<std::pair<BSTM, bool>> submitted = {
        {GainRequest(0, 2), false},
        {GainRequest(0, 3), false},                      // InA: 3 replaces 2
        {GainRequest(2, 5), false},                      // Out1 queued
        {GainRequest(0, 4), false},                      // InA again, behind Out1
        {CM_MCS_PEQ(1, 0, 0, band, 0).ToBytes(), false}, // band 0
        {CM_MCS_PEQ(1, 0, 1, band, 0).ToBytes(), false}, // band 1 ...
        {CM_MCS_PEQ(1, 0, 1, band, 1).ToBytes(), false}, // ... replaced
        {nameReq, true},
        {CM_MCS_CHANNEL_NAME(1, 0, name).ToBytes(), false}}; // both queued
    for (const auto& [frame, append] : submitted) {
        ASSERT_TRUE(link().Submit(frame, append));
    }
    EXPECT_EQ(link().QueuedCount(), 7u);

    peer().SetResponder(&ScriptedPeer::Acknowledge);
    m_rig->SendWhole(ScriptedPeer::Acknowledge(GainRequest(0, 1)));
    ASSERT_TRUE(m_owner.WaitForReplies(8, kWait));
    const std::vector<BSTM> expected = {GainRequest(0, 1),
                                        GainRequest(0, 3),
                                        GainRequest(2, 5),
                                        GainRequest(0, 4),
                                        CM_MCS_PEQ(1, 0, 0, band, 0).ToBytes(),
                                        CM_MCS_PEQ(1, 0, 1, band, 1).ToBytes(),
                                        nameReq,
                                        nameReq};
    std::vector<BSTM> written;
    for (const auto& r : peer().Requests()) {
        written.push_back(r.frame);
    }
    EXPECT_EQ(written, expected);
}

TEST_P(LinkKinds, RepliesAreFramedByLengthFromGarbageSplitAndJoinedInput) {
    link().SetTimeout(kWaitLimitMs);
    peer().SetSilent();
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(peer().WaitForRequests(1, kWait));
    const BSTM first = HandBuiltReply(0x34, {0xAA, 0xBB});
    const BSTM second = HandBuiltReply(0x13, {'N', 'a', 'r', 'v', 'o'});
    BSTM head = {0xAA, 0x10, 0x33};
    head.insert(head.end(), first.begin(), first.begin() + 4);
    BSTM tail(first.begin() + 4, first.end());
    tail.insert(tail.end(), second.begin(), second.end());
    m_rig->SendStream(head);
    std::this_thread::sleep_for(30ms); // lets a frame taken too early show; nothing marks the read
    EXPECT_TRUE(m_owner.Replies().empty());
    m_rig->SendStream(tail);
    ASSERT_TRUE(m_owner.WaitForReplies(2, kWait));
    EXPECT_EQ(m_owner.Replies()[0].item.frame, first);
    EXPECT_EQ(m_owner.Replies()[1].item.frame, second);
}

// Time-out, counted resends and the silence report, with each kind's own counts.
struct SilenceCase {
    LinkKind kind;
    int retries;
    uint32_t timeoutMs;
    int writes;        // the request and its resends
    int reportAfterTs; // the report comes this many time-outs after the first write
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << KindName(c.kind) << " R=" << c.retries;
}

class LinkSilence : public testing::TestWithParam<SilenceCase> {};

TEST_P(LinkSilence, ResendsThenReportsTheDestination) {
    const SilenceCase c = GetParam();
    RecordingOwner owner;
    auto rig = LinkRig::Make(c.kind, owner, 9);
    rig->peer().SetSilent();
    rig->link().SetRetries(c.retries);
    rig->link().SetTimeout(c.timeoutMs);
    const BSTM request = CM_MCS_GAIN(9, 0, 100).ToBytes();
    // Times are taken where they are seen, so only the bounds that hold under any delay are
    // tight: nothing comes before its time counted from the Submit.
    const auto submitted = Clock::now();
    ASSERT_TRUE(rig->link().Submit(request, false));
    ASSERT_TRUE(owner.WaitForEvents(1, kWaitLimit));
    const auto requests = rig->peer().Requests();
    ASSERT_EQ(static_cast<int>(requests.size()), c.writes);
    for (int i = 1; i < c.writes; ++i) {
        EXPECT_EQ(requests[i].frame, request);
        EXPECT_GE(Ms(requests[i].at - submitted), static_cast<long>(i * c.timeoutMs)) << "resend " << i;
    }
    const auto event = owner.Events()[0];
    EXPECT_EQ(event.item.code, LinkEventCode::Silent);
    EXPECT_EQ(event.item.value, 9u);
    EXPECT_EQ(event.item.generation, rig->link().Generation());
    const long expected = static_cast<long>(c.reportAfterTs * c.timeoutMs);
    EXPECT_GE(Ms(event.at - submitted), expected);
    EXPECT_LE(Ms(event.at - requests[0].at), expected + kLateMs);

    // The spent frame is not written again; the report repeats while nothing answers.
    ASSERT_TRUE(owner.WaitForEvents(2, kWaitLimit));
    EXPECT_EQ(static_cast<int>(rig->peer().Requests().size()), c.writes);
    EXPECT_TRUE(rig->link().IsBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LinkSilence,
    testing::Values(SilenceCase{LinkKind::Serial, 1, 100, 2, 2}, SilenceCase{LinkKind::Serial, 0, 100, 1, 1},
                    // A USB hello: four writes, reported 800 ms after the first.
                    SilenceCase{LinkKind::Usb, 3, 100, 4, 8}, SilenceCase{LinkKind::Usb, 1, 100, 2, 6},
                    SilenceCase{LinkKind::Net, 0, 150, 1, 1}, SilenceCase{LinkKind::Net, 1, 100, 2, 2}),
    [](const testing::TestParamInfo<SilenceCase>& info) {
        return KindName(info.param.kind) + "R" + std::to_string(info.param.retries);
    });

// An idle link whose last request was answered neither resends it nor reports silence.
TEST_P(LinkKinds, AnsweredRequestIsNeverResent) {
    link().SetRetries(1);
    // Long enough that a busy machine's delay of the answer is no time-out (a resend then would
    // be right); the keep-alive after it still comes later than any resend would.
    link().SetTimeout(1000);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    // The idle link's keep-alive marks the time: the worker looks at a resend that is due before
    // it looks at the keep-alive, so a resend would have been written first.
    link().SetKeepAliveInterval(1500);
    link().SetKeepAliveSuspended(false);
    ASSERT_TRUE(peer().WaitForRequests(2, kWait));
    EXPECT_EQ(peer().Requests()[1].frame[frame::kCommandOffset], cmd::kKeepAlive);
    EXPECT_TRUE(m_owner.Events().empty());
}

// Stray bytes that never complete a frame do not extend the wait: the request is resent and
// reported on the time-outs counted from its writes, as on a silent line.
TEST_P(LinkKinds, StrayBytesDoNotHoldARequestOpen) {
    const int silentWaits = GetParam() == LinkKind::Usb ? 4 : 0;
    constexpr uint32_t kTimeout = 150;
    peer().SetSilent();
    link().SetRetries(1);
    link().SetTimeout(kTimeout);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        // A byte every 20 ms, with a frame start now and then that never completes.
        const BSTM bytes[] = {{0x55}, {0x10}, {0x02}, {0xAA}};
        for (size_t i = 0; !stop; ++i) {
            m_rig->SendStream(bytes[i % 4]);
            std::this_thread::sleep_for(20ms);
        }
    });
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    const bool reported = m_owner.WaitForEvents(1, kWaitLimit);
    stop = true;
    noise.join();
    ASSERT_TRUE(reported) << "the noise kept the request open";
    const auto requests = peer().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(m_owner.Events()[0].item.code, LinkEventCode::Silent);
    const long limit = static_cast<long>((2 + silentWaits) * kTimeout);
    EXPECT_LE(Ms(m_owner.Events()[0].at - requests[0].at), limit + kLateMs);
    EXPECT_TRUE(m_owner.Replies().empty());
}

// The start of a frame still incomplete at the time-out is dropped: it cannot swallow the reply
// that the resend brings.
TEST_P(LinkKinds, FrameCutOffByTheTimeOutIsDropped) {
    peer().SetSilent();
    link().SetRetries(1);
    link().SetTimeout(200);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(peer().WaitForRequests(1, kWait));
    // LEN 48: without the drop, the next 56 bytes would make up this frame.
    m_rig->SendStream(BSTM{0x10, 0x02, 0x01, 0x00, 0x30, 0x34});
    ASSERT_TRUE(peer().WaitForRequests(2, kWait));
    const BSTM ack = ScriptedPeer::Acknowledge(GainRequest(0, 1));
    m_rig->SendStream(ack);
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    EXPECT_EQ(m_owner.Replies()[0].item.frame, ack);
}

TEST_P(LinkKinds, KeepAliveGoesToTheDeviceIdOfAnIdleLink) {
    const uint32_t keepAliveTimeout = GetParam() == LinkKind::Serial ? 2000u : 5000u;
    link().SetTimeout(kWaitLimitMs); // until the keep-alive sets its own
    link().SetDeviceId(7);
    link().SetKeepAliveInterval(150);
    link().SetKeepAliveSuspended(false);
    const auto submitted = Clock::now();
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(peer().WaitForRequests(2, kWait));
    const auto requests = peer().Requests();
    EXPECT_EQ(requests[1].frame, LCmd(7, cmd::kKeepAlive).ToBytes());
    EXPECT_GE(Ms(requests[1].at - submitted), 150);
    EXPECT_EQ(link().Timeout(), keepAliveTimeout);
    // It repeats while the link stays idle.
    ASSERT_TRUE(peer().WaitForRequests(3, kWait));
    EXPECT_EQ(peer().Requests()[2].frame, LCmd(7, cmd::kKeepAlive).ToBytes());
}

TEST_P(LinkKinds, NoKeepAliveWhileSuspendedOrBusy) {
    link().SetKeepAliveInterval(80);
    std::this_thread::sleep_for(300ms); // suspended from the start; nothing marks a keep-alive not sent
    EXPECT_TRUE(peer().Requests().empty());

    peer().SetSilent();
    link().SetTimeout(kWaitLimitMs);
    link().SetKeepAliveSuspended(false);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    std::this_thread::sleep_for(300ms); // busy: nothing marks a keep-alive not sent
    EXPECT_EQ(peer().Requests().size(), 1u);
    EXPECT_EQ(link().Timeout(), static_cast<uint32_t>(kWaitLimitMs));
}

// The stop limit is long: a close that waited for the worker would end only there, reporting
// event 5; one that does not wait ends without it, however slow the machine.
// What the link has written reaches the processor however soon the link closes after it (a serial
// port lets its output leave before it lets go). Ten times: a close that threw written bytes away
// lost some of them, not all.
TEST_P(LinkKinds, ARequestWrittenRightBeforeTheCloseReachesTheProcessor) {
    for (int round = 0; round < 10; ++round) {
        RecordingOwner owner;
        auto rig = LinkRig::Make(GetParam(), owner);
        rig->peer().SetSilent();
        rig->link().SetTimeout(kWaitLimitMs);
        const BSTM request = GainRequest(0, static_cast<uint16_t>(round));
        ASSERT_TRUE(rig->link().Submit(request, false));
        // Closed the moment the link says so, before the processor may have read it.
        const auto deadline = Clock::now() + kWait;
        while (!rig->link().AllWritten() && Clock::now() < deadline) {
            std::this_thread::yield();
        }
        EXPECT_TRUE(rig->link().Close());
        ASSERT_TRUE(rig->peer().WaitForRequests(1, kWait)) << "round " << round;
        EXPECT_EQ(rig->peer().Requests()[0].frame, request);
    }
}

TEST_P(LinkKinds, ClosesWithinTheStopLimitWhileTheOwnerHoldsAReply) {
    link().SetTimeout(kWaitLimitMs);
    link().SetStopLimit(kWaitLimitMs);
    m_owner.SetHold(true);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    ASSERT_TRUE(link().Submit(GainRequest(1, 1), false)); // queued behind the held reply
    EXPECT_FALSE(link().Close()) << "the queued request never went out";
    EXPECT_FALSE(link().IsOpen());
    EXPECT_TRUE(m_owner.Events().empty()); // no event 5
    EXPECT_EQ(peer().Requests().size(), 1u);
    EXPECT_FALSE(link().Submit(GainRequest(0, 2), false));
}

TEST_P(LinkKinds, ClosesWithinTheStopLimitWhileResending) {
    peer().SetSilent();
    link().SetTimeout(20);
    link().SetRetries(1000);
    link().SetStopLimit(kWaitLimitMs);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(peer().WaitForRequests(3, kWait));
    link().Close();
    EXPECT_TRUE(m_owner.Events().empty()); // no event 5
}

TEST_P(LinkKinds, PasswordIsMaskedInTheTraceButNotOnTheWire) {
    const uint8_t password[4] = {'4', '3', '2', '1'};
    const BSTM unlock = CM_MCS_PASS_SUBMIT(1, password).ToBytes();
    link().SetTimeout(kWaitLimitMs);
    ASSERT_TRUE(link().Submit(unlock, true));
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    EXPECT_EQ(peer().Requests().at(0).frame, unlock);
    bool traced = false;
    for (const LinkTraceRecord& t : m_owner.Traces()) {
        EXPECT_EQ(t.kind, GetParam());
        EXPECT_EQ(t.generation, link().Generation());
        if (t.dir == LinkTraceDir::Write) {
            traced = true;
            EXPECT_EQ(t.bytes, link_trace::MaskSecrets(unlock));
            EXPECT_NE(t.bytes, unlock);
        }
    }
    EXPECT_TRUE(traced);
}

TEST_P(LinkKinds, FrameLongerThanTheTransmitBufferIsRefused) {
    const size_t capacity = GetParam() == LinkKind::Serial ? 1024 : 128;
    EXPECT_FALSE(link().Submit(BSTM(capacity + 1, 0x10), true));
    EXPECT_FALSE(link().Submit(BSTM(), true));
    EXPECT_FALSE(link().IsBusy());
    link().SetTimeout(kWaitLimitMs);
    ASSERT_TRUE(link().Submit(GainRequest(0, 1), false));
    ASSERT_TRUE(m_owner.WaitForReplies(1, kWait));
    EXPECT_EQ(peer().Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinkKinds, testing::Values(LinkKind::Serial, LinkKind::Usb, LinkKind::Net),
                         [](const testing::TestParamInfo<LinkKind>& info) { return KindName(info.param); });

} // namespace
