// The wait time-outs and resend counts of the conversation's phases: the shipped values, and which
// of them each phase waits with.
#include "PresetCommandsFixture.h"
#include "link/LinkEngine.h"
#include "link/LinkProfile.h"

#include <chrono>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

using ConversationTimingsTest = PresetCommandsFixture;

struct ShippedValue {
    const char* name;
    int64_t value;
    int64_t expected;
};

TEST(ConversationTimings, ShippedValuesAreTheProcessorsOwn) {
    const ConversationTimings t;
    const ShippedValue table[] = {
        {"hello over a serial link: time-out", t.helloSerialMs, 100},
        {"hello over a serial link: resends", t.helloSerialRetries, 0},
        {"hello over USB: time-out", t.helloUsbMs, 100},
        {"hello over USB: resends", t.helloUsbRetries, 3},
        {"hello over the network: time-out", t.helloNetMs, 4000},
        {"hello over the network: resends", t.helloNetRetries, 0},
        {"identity: time-out", t.identityMs, 5000},
        {"resends from the hello reply on", t.retries, 1},
        {"online over USB: time-out", t.onlineUsbMs, 5000},
        {"online over a serial or network link: time-out", t.onlineOtherMs, 1000},
        {"preset store and recall, factory default, unit download", t.exchangeMs, 10000},
        {"reads after a recall, a factory default or a re-read", t.rereadMs, 5000},
        {"keep-alive interval", t.keepAliveIntervalMs, 2000},
        {"keep-alive time-out, serial", link_profile::kSerial.keepAliveTimeoutMs, 2000},
        {"keep-alive time-out, USB", link_profile::kUsb.keepAliveTimeoutMs, 5000},
        {"keep-alive time-out, network", link_profile::kNet.keepAliveTimeoutMs, 5000},
        {"link time-out before the first setting", LinkEngine::kDefaultTimeoutMs, 800},
        {"link resends before the first setting", LinkEngine::kDefaultRetries, 2},
        {"lock prompt delay", Conversation::kLockPromptDelayMs, 1000},
        {"progress window delay", Conversation::kProcessShowDelayMs, 100},
        {"disconnect delay", Conversation::kDisconnectDelayMs, 300},
        {"link-broken delay", Conversation::kLinkBrokenDelayMs, 300},
        // A store or recall whose frame is lost is reported after its time-out and one resend.
        {"lost store frame reported after", int64_t{t.exchangeMs} * (t.retries + 1), 20000},
    };
    for (const ShippedValue& row : table) {
        EXPECT_EQ(row.value, row.expected) << row.name;
    }
}

// Which timing each request of a phase waits with: the field's name and its value.
struct PhaseWait {
    const char* phase;
    std::set<uint8_t> codes;
    const char* field;
    uint32_t ConversationTimings::*timeout;
};

void ExpectWaits(const char* phase, const std::vector<RequestWait>& waits,
                 const std::vector<PhaseWait>& table, const ConversationTimings& t) {
    ASSERT_FALSE(waits.empty()) << phase;
    for (const RequestWait& w : waits) {
        if (w.code == cmd::kLevels || w.code == cmd::kHello) {
            continue; // the level poll runs beside the phases; the hello is the attempt's own
        }
        const auto row = std::find_if(table.begin(), table.end(), [&](const PhaseWait& p) {
            return std::string_view(p.phase) == phase && p.codes.count(w.code) > 0;
        });
        ASSERT_NE(row, table.end()) << phase << ": request 0x" << std::hex << int(w.code);
        EXPECT_EQ(w.timeoutMs, t.*(row->timeout))
            << phase << ": request 0x" << std::hex << int(w.code) << " should wait " << row->field;
        EXPECT_EQ(w.retries, t.retries) << phase << ": request 0x" << std::hex << int(w.code);
    }
}

TEST_F(ConversationTimingsTest, EveryPhaseWaitsWithItsOwnTiming) {
    const ConversationTimings t = conversation.Timings();
    // Every time-out of the fixture is a value of its own, so a wrong field cannot pass unseen.
    const std::vector<uint32_t> timeouts{t.helloSerialMs,
                                         t.helloUsbMs,
                                         t.helloNetMs,
                                         t.identityMs,
                                         t.onlineUsbMs,
                                         t.onlineOtherMs,
                                         t.exchangeMs,
                                         t.rereadMs,
                                         t.keepAliveIntervalMs,
                                         t.chainWatchdogMs,
                                         static_cast<uint32_t>(t.netConnectLimitMs)};
    ASSERT_EQ(std::set<uint32_t>(timeouts.begin(), timeouts.end()).size(), timeouts.size());

    const std::vector<PhaseWait> table{
        {"handshake", {cmd::kIdentity}, "identityMs", &ConversationTimings::identityMs},
        {"handshake",
         {cmd::kLockStatus, cmd::kPresetFlags, cmd::kCurrentPreset, cmd::kReadPresetName,
          cmd::kReadImageChunk, cmd::kKeepAlive},
         "onlineOtherMs",
         &ConversationTimings::onlineOtherMs},
        {"store",
         {cmd::kPresetName, cmd::kStore, cmd::kKeepAlive},
         "exchangeMs",
         &ConversationTimings::exchangeMs},
        {"recall", {cmd::kRecall}, "exchangeMs", &ConversationTimings::exchangeMs},
        {"recall", {cmd::kReadImageChunk, cmd::kKeepAlive}, "rereadMs", &ConversationTimings::rereadMs},
        {"factory default", {cmd::kFactoryDefault}, "exchangeMs", &ConversationTimings::exchangeMs},
        {"factory default",
         {cmd::kPresetFlags, cmd::kCurrentPreset, cmd::kReadPresetName, cmd::kReadImageChunk,
          cmd::kKeepAlive},
         "rereadMs",
         &ConversationTimings::rereadMs},
    };

    sim.StorePreset(3, MarkedImage(1));
    Connect(Transport::Serial);
    // The hello goes out at once, with the attempt's own wait.
    ASSERT_NE(conversation.OpenLink(), nullptr);
    EXPECT_EQ(conversation.OpenLink()->Timeout(), t.helloSerialMs);
    EXPECT_EQ(conversation.OpenLink()->Retries(), t.helloSerialRetries);
    StartWaitProbe();
    ASSERT_TRUE(WaitSettled());
    ExpectWaits("handshake", TakeRequestWaits(), table, t);

    // Each phase ends with a keep-alive whose acknowledge must come before the next phase begins:
    // acknowledges carry nothing to tell them apart.
    const auto waitPhaseEnd = [this](size_t keepAlives) {
        ASSERT_TRUE(WaitLinked([&] { return CountRequests(cmd::kKeepAlive) > keepAlives; },
                               "the phase's keep-alive"));
        ASSERT_TRUE(WaitLinkIdle());
    };
    PresetNameBytes name;
    name.fill('s');
    size_t keepAlives = CountRequests(cmd::kKeepAlive);
    presets.StorePreset(4, name);
    ASSERT_TRUE(WaitLinked(
        [this] { return conversation.GetAckState() == AckState::Idle && conversation.IsLevelPollRunning(); },
        "the exchange's end"));
    ASSERT_TRUE(WaitProgressClosed());
    waitPhaseEnd(keepAlives);
    ExpectWaits("store", TakeRequestWaits(), table, t);

    int shows = host.unitImageShows;
    keepAlives = CountRequests(cmd::kKeepAlive);
    presets.RecallPreset(3);
    ASSERT_TRUE(WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                           "the image read"));
    ASSERT_TRUE(WaitProgressClosed());
    waitPhaseEnd(keepAlives);
    ExpectWaits("recall", TakeRequestWaits(), table, t);

    shows = host.unitImageShows;
    keepAlives = CountRequests(cmd::kKeepAlive);
    presets.StartFactoryDefault();
    ASSERT_TRUE(WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                           "the image read"));
    ASSERT_TRUE(WaitProgressClosed());
    waitPhaseEnd(keepAlives);
    ExpectWaits("factory default", TakeRequestWaits(), table, t);
    StopWaitProbe();
}

// The window's thread is held up well past the keep-alive's interval right after the image read
// (a slow image show on a loaded machine) while the processor falls silent. The overdue level
// poll goes out first, with the online wait: the processor is dropped after that wait and its
// resend, not after the keep-alive's far longer ones (5000 ms on a network link).
TEST_F(ConversationTimingsTest, ASilentProcessorIsDroppedAfterTheOnlineWaitEvenAfterABusyWindow) {
    ConnectHooked(Transport::Net, {});
    ASSERT_TRUE(WaitSettled());
    // From here on the online wait is short, as the wait this test checks, and the keep-alive is
    // due well within the time the window's thread is held up.
    ConversationTimings t = conversation.Timings();
    t.onlineOtherMs = 1000;
    conversation.SetTimings(t);
    conversation.SetLinkTimeout(t.onlineOtherMs);
    ASSERT_NE(conversation.OpenLink(), nullptr);
    conversation.OpenLink()->SetKeepAliveInterval(500);
    const auto silentFrom = Clock::now();
    sim.SetFaults(MakeFaults([](SimFaults& f) { f.silent = true; }));
    const auto busyFrom = Clock::now();
    std::this_thread::sleep_for(2500ms); // the window's thread busy, as with a slow image show

    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; }, kWaitLimitMs)) << Situation();
    // No keep-alive went out meanwhile: the poll runs, and it alone keeps the link busy.
    for (const Clock::time_point arrival : ArrivalsOf(cmd::kKeepAlive)) {
        EXPECT_LT(arrival, busyFrom);
    }
    // What went out from the processor's silence on: level requests, each waited for with the online
    // wait, so that it was dropped after that wait and its resend (2000 ms), not the keep-alive's
    // (10000 ms).
    EXPECT_EQ(t.onlineOtherMs * static_cast<uint32_t>(t.retries + 1), 2000u);
    size_t sinceSilent = 0;
    for (const HookedTransport::Written& w : Writes()) {
        if (w.at < silentFrom) {
            continue;
        }
        ++sinceSilent;
        EXPECT_EQ(w.code, cmd::kLevels);
        EXPECT_EQ(w.waitMs, t.onlineOtherMs) << "request 0x" << std::hex << int(w.code);
    }
    EXPECT_GE(sinceSilent, static_cast<size_t>(t.retries + 1));
}

} // namespace
