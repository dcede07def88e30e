// An exchange the processor no longer answers is found stalled, however busy the line stays with
// frames that answer nothing.
#include "PresetCommandsFixture.h"
#include "support/SimReplyFrame.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// The copies go on for as long as a test waits for anything: a stall found only once they stop is
// not found at all.
constexpr auto kCopyEvery = 100ms;
constexpr int kCopies = static_cast<int>(kWaitLimit / kCopyEvery);
// The link's wait for the stalled request, and the watchdog's margin beyond the link's own limit,
// once the processor has stalled.
constexpr uint32_t kStalledWaitMs = 300;
constexpr uint32_t kMarginMs = 300;

enum class StalledExchange { ReadChain, Store };

struct StallCase {
    const char* name;
    StalledExchange exchange;
    uint8_t stalled; // the request the processor leaves unanswered
    BSTM copy;       // the answer before it, sent again and again from then on
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

class ExchangeStallTest : public PresetCommandsFixture, public ::testing::WithParamInterface<StallCase> {};

// The exchange's own watch is for a request the link counts as answered while the exchange still
// waits (a processor that answers nothing at all, the link reports itself). Here the stalled
// request is answered under another device ID, which the conversation drops, and from then on the
// processor repeats its last answer every 100 ms. Neither is an answer to the exchange: it is found
// stalled within its own limit, while the copies still come.
TEST_P(ExchangeStallTest, CopiesOfTheLastAnswerDoNotHoldAStalledExchangeOpen) {
    const StallCase& c = GetParam();
    const SimFaults stall = MakeFaults([&](SimFaults& f) {
        f.onlyCommand = c.stalled; // and its resends, should the link resend
        f.replyFromId = 9;
        f.unsolicitedAfter.assign(kCopies, c.copy);
        f.unsolicitedAside = true;
        f.gap = kCopyEvery;
    });
    // The copies written once the stalled request has reached the processor (the answer before it
    // has the same bytes). The processor goes on past the test's body: it holds what it counts with.
    const auto copies = std::make_shared<std::atomic<int>>(0);
    sim.SetWriteObserver([this, copies, copy = c.copy, stalled = c.stalled](const BSTM& bytes) {
        if (bytes == copy && CountRequests(stalled) > 0) {
            ++*copies;
        }
    });

    // Everything up to the stalled request runs with the fixture's long waits.
    switch (c.exchange) {
    case StalledExchange::ReadChain:
        sim.SetFaults(stall);
        Connect(Transport::Serial);
        break;
    case StalledExchange::Store:
        ConnectAndSettle();
        sim.SetFaults(stall);
        sim.ClearReceived();
        presets.StorePreset(3, NameBytes("Never stored"));
        break;
    }
    ASSERT_TRUE(WaitLinked([&] { return CountRequests(c.stalled) >= 1 && *copies > 0; },
                           "the stalled request and the first copy"));
    // From here the processor answers the exchange no more. Only now are the link's wait, on which
    // the watchdog's limit is built, and the watchdog's margin short, and the watch starts afresh:
    // the copies, and nothing else, come within the limit.
    EXPECT_TRUE(conversation.IsChainWatchdogArmed()) << "the exchange watches its request";
    conversation.SetLinkTimeout(kStalledWaitMs);
    ConversationTimings t = conversation.Timings();
    t.chainWatchdogMs = kMarginMs;
    conversation.SetTimings(t);
    conversation.ArmChainWatchdog();
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    const int copiesBeforeTheEnd = *copies;
    EXPECT_GT(copiesBeforeTheEnd, 0) << "the line was quiet";
    EXPECT_LT(copiesBeforeTheEnd, kCopies) << "found only once the line fell quiet";

    // The exchange never moved on past the stalled request.
    const std::vector<Request> got = Requests();
    const auto stalledAt =
        std::find_if(got.begin(), got.end(), [&](const Request& r) { return r.code == c.stalled; });
    ASSERT_NE(stalledAt, got.end());
    EXPECT_TRUE(std::all_of(stalledAt + 1, got.end(), [&](const Request& r) {
        return r.code == cmd::kKeepAlive || r.code == c.stalled;
    })) << "the exchange moved on";
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsChainWatchdogArmed());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_EQ(host.connectWindowShows, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeStallTest,
    ::testing::Values(
        // The read's current preset: the preset flags it had last come again, answering nothing.
        StallCase{"ReadChain", StalledExchange::ReadChain, cmd::kCurrentPreset,
                  MakeReplyFrame(1, cmd::kPresetFlags, BSTM(20, 0))},
        // A store's second step: the acknowledge of its name comes again.
        StallCase{"Store", StalledExchange::Store, cmd::kStore, MakeReplyFrame(1, cmd::kAck, {})}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
