// The conversation end to end against the simulated processor: over a pseudo-terminal, over
// loopback TCP and over an in-process HID device.
#include "ConversationFixture.h"
#include "connection/UsbDeviceController.h"
#include "link/LinkTypes.h"
#include "model/ImageLayout.h"
#include "support/InRangeImage.h"

#include <algorithm>

#include <QListWidget>

namespace {

using namespace std::chrono_literals;

UnitImage DistinctImage(const UnitImage& base) {
    UnitImage image = base;
    for (size_t i = 2; i < image.size(); i += 7) {
        image[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    // In range: an image the editor takes as it is.
    return FoldIntoRanges(image);
}

std::vector<Request> Prefix(const std::vector<Request>& all, size_t n) {
    return std::vector<Request>(all.begin(),
                                all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size())));
}

class ConversationTransportTest : public ConversationFixture,
                                  public ::testing::WithParamInterface<Transport> {};

TEST_P(ConversationTransportTest, HandshakeReadsTheWholeProcessorInOrderThenPollsLevels) {
    const UnitImage image = DistinctImage(sim.Image());
    sim.LoadImage(image);
    sim.StorePreset(3, image);
    sim.SetPresetName(3, "Stage left");
    sim.SetPresetName(1, "First");
    sim.SetPresetName(20, "Last");
    sim.SetCurrentPreset(3);

    Connect(GetParam());
    // The hello waits with the attempt's own time-out and resend count.
    ASSERT_NE(conversation.OpenLink(), nullptr);
    const ConversationTimings t = conversation.Timings();
    const bool usb = GetParam() == Transport::Usb;
    const bool net = GetParam() == Transport::Net;
    EXPECT_EQ(conversation.OpenLink()->Timeout(), usb ? t.helloUsbMs : net ? t.helloNetMs : t.helloSerialMs);
    EXPECT_EQ(conversation.OpenLink()->Retries(), usb   ? t.helloUsbRetries
                                                  : net ? t.helloNetRetries
                                                        : t.helloSerialRetries);
    EXPECT_TRUE(conversation.IsHelloPending());

    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(WaitUntil([this] { return CountRequests(cmd::kLevels) >= 4; }));

    const std::vector<Request> expected = HandshakeRequests();
    const std::vector<Request> got = Requests();
    ASSERT_GE(got.size(), expected.size() + 4);
    EXPECT_EQ(Prefix(got, expected.size()), expected);
    for (size_t i = expected.size(); i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, cmd::kLevels) << "request " << i;
    }
    const auto polls = ArrivalsOf(cmd::kLevels);
    ASSERT_GE(polls.size(), 2u);
    const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(polls.back() - polls.front());
    const auto mean = span.count() / static_cast<long>(polls.size() - 1);
    EXPECT_GE(mean, 250); // a busy machine holds timers up, never makes them early
    // The poll's timer asks every 300 ms, again and again.
    EXPECT_EQ(conversation.LevelPoll().Timer().GetInterval(), 300);
    EXPECT_TRUE(conversation.LevelPoll().Timer().IsRepeating());

    // The processor's image, flags, current preset and names are the editor's now.
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
    EXPECT_TRUE(host.model.IsPresetUsed(2));
    EXPECT_FALSE(host.model.IsPresetUsed(0));
    EXPECT_EQ(host.presetNumber, 3);
    EXPECT_EQ(host.recallNames[3], "Stage left    ");
    EXPECT_EQ(host.recallNames[1], "First         "); // the ends of the list
    EXPECT_EQ(host.recallNames[20], "Last          ");
    EXPECT_EQ(host.recallNames.size(), 20u);
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(host.sectionParameterHides, 1);

    // The window shows the processor online.
    EXPECT_TRUE(conversation.IsLinkUp());
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_FALSE(conversation.IsHelloPending());
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_EQ(host.connectResults, std::vector<int>{1});
    EXPECT_EQ(host.linkButtonText, "OnLine");
    EXPECT_EQ(host.connectMenuCaption, "Disconnect");
    EXPECT_EQ(host.interfaceText, usb ? "USB" : net ? "NET" : QString::fromStdString(pty.SlavePath()));
    EXPECT_TRUE(host.linkButtonDown);
    EXPECT_TRUE(host.linkControlsEnabled);
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_FALSE(host.process.IsShowPending());
    EXPECT_EQ(conversation.OpenLink()->Timeout(), usb ? t.onlineUsbMs : t.onlineOtherMs);
    EXPECT_EQ(conversation.OpenLink()->Retries(), t.retries);
    if (usb) {
        EXPECT_EQ(host.statusText, "Detect HID");
    }
}

TEST_P(ConversationTransportTest, LostProcessorEndsInTheLinkBrokenState) {
    ConnectSilenceable(GetParam());
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(WaitLinked([this] { return !host.meters.empty(); }, "the first level reply"));
    host.meters.clear();

    SilenceProcessor(150);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();

    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsLinkUp());
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    EXPECT_EQ(host.linkButtonText, "OffLine");
    EXPECT_EQ(host.connectMenuCaption, "Connect");
    EXPECT_EQ(host.interfaceText, "");
    EXPECT_FALSE(host.linkButtonDown);
    EXPECT_TRUE(host.linkControlsEnabled);
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_GE(host.captionResets, 1);
    EXPECT_EQ(host.scanPositions, std::vector<int>{0});
    EXPECT_EQ(host.connectWindowShows, 1);
    ASSERT_EQ(host.meters.size(), AllLevelMeters().size());
    for (const auto& [name, position] : host.meters) {
        EXPECT_EQ(position, 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, ConversationTransportTest,
                         ::testing::Values(Transport::Serial, Transport::Net, Transport::Usb),
                         [](const auto& info) { return TransportName(info.param); });

// A processor that dies during the read chain, its line bringing a stray byte every 100 ms for
// longer than the test waits: the link reports the silence itself, the stray bytes holding
// nothing open. Only the wait for the chunk request is short; the exchange's watchdog, built on
// the link's waits, never comes in the test's time.
constexpr uint32_t kDeadChunkWaitMs = 1000;

struct TrickleCase {
    const char* name;
    Transport transport;
};

class TrickleTest : public ConversationFixture, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(TrickleTest, NoiseOnADeadLinkEndsTheReadChainInTheLinkBrokenState) {
    const TrickleCase c = GetParam();
    constexpr auto kTrickleEvery = 100ms;
    sim.SetFaults(MakeFaults([&](SimFaults& f) {
        f.onlyCommand = cmd::kReadImageChunk;
        f.trickleBytes = static_cast<int>(2 * kWaitLimit / kTrickleEvery);
        f.trickleEvery = kTrickleEvery;
    }));
    ConnectHooked(c.transport, [](const LinkWrite& w) {
        return w.request.GetCommand() == cmd::kReadImageChunk ? WriteAction{kDeadChunkWaitMs} : WriteAction{};
    });
    // By the first chunk read the progress window is asked for; its modal loop runs the rest.
    ASSERT_TRUE(
        WaitLinked([this] { return CountRequests(cmd::kReadImageChunk) >= 1; }, "the first chunk request"));

    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    const auto broken = Clock::now();
    // The chunk request and its resend, each waited for in full, and nothing after them.
    const ConversationTimings& t = conversation.Timings();
    const std::vector<Clock::time_point> chunkWrites = WritesOf(cmd::kReadImageChunk);
    ASSERT_EQ(chunkWrites.size(), static_cast<size_t>(t.retries + 1));
    EXPECT_GE(broken - chunkWrites.front(),
              std::chrono::milliseconds(kDeadChunkWaitMs * static_cast<uint32_t>(t.retries + 1)));
    EXPECT_EQ(Writes().back().code, cmd::kReadImageChunk);

    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_FALSE(conversation.IsChainWatchdogArmed());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_FALSE(host.process.IsShowPending());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_TRUE(host.linkControlsEnabled);
    EXPECT_EQ(host.linkButtonText, "OffLine");
    EXPECT_EQ(host.connectWindowShows, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrickleTest,
                         ::testing::Values(TrickleCase{"SerialLinkReports", Transport::Serial},
                                           TrickleCase{"NetLinkReports", Transport::Net}),
                         [](const auto& info) { return std::string(info.param.name); });

using ConversationTest = ConversationFixture;

struct IdentityCase {
    const char* identity;
    const char* error; // empty: accepted
};

class IdentityTest : public ConversationFixture, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, IdentityIsCheckedByNameThenVersion) {
    sim.SetIdentity(GetParam().identity);
    host.connectVisible = true;
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitUntil([this] { return !host.connectResults.empty(); }));
    EXPECT_EQ(host.connectResults, std::vector<int>{1}); // answered, whatever it says
    const QString error = QString::fromLatin1(GetParam().error);
    if (error.isEmpty()) {
        ASSERT_TRUE(WaitOnline());
        EXPECT_TRUE(host.information.isEmpty());
        EXPECT_TRUE(conversation.IsOnline());
        return;
    }
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; }));
    EXPECT_EQ(host.information, QStringList{error});
    EXPECT_EQ(host.connectWindowHides, 1);
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsOnline());
    // The farewell goes to every processor on the line; nothing more is asked.
    const std::vector<BSTM> frames = sim.ReceivedFrames();
    ASSERT_EQ(Requests(), (std::vector<Request>{{0x10, {}}, {0x13, {}}, {0x11, {}}}));
    EXPECT_EQ(frames[2][3], 255);
}

INSTANTIATE_TEST_SUITE_P(Identities, IdentityTest,
                         ::testing::Values(IdentityCase{"Narv", "Unit's Type Error !!"},
                                           IdentityCase{"", "Unit's Type Error !!"},
                                           IdentityCase{"narvo V020", "Unit's Type Error !!"},
                                           IdentityCase{"Narvo V021", "Unit's Version Error !!"},
                                           IdentityCase{"Narvo", "Unit's Version Error !!"},
                                           IdentityCase{"Narvo V020", ""},
                                           IdentityCase{"Narvo V020 and more", ""}));

TEST_F(ConversationTest, LockedProcessorWaitsForTheUnlockDialogThenReadsOn) {
    sim.SetLockPassword("1234");
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitLinked([this] { return conversation.GetAckState() == Conversation::kLockedAckState; },
                           "the locked state"));
    EXPECT_EQ(host.unlockDialogShows, 0);
    ASSERT_TRUE(WaitLinked([this] { return host.unlockDialogShows == 1; }, "the unlock dialog"));
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x10, {}}, {0x13, {}}, {0x2C, {}}}));
    EXPECT_FALSE(conversation.IsChainWatchdogArmed()); // the user's time at the dialog is no stall
    LetTimePass(400);                                  // lets any other cause drop the link
    EXPECT_TRUE(conversation.HasLink());

    // The dialog's part: the password, then the preset flags once the processor took it.
    const uint8_t wrong[4] = {'9', '9', '9', '9'};
    conversation.SendCmd(CM_MCS_PASS_SUBMIT(1, wrong), true);
    ASSERT_TRUE(WaitUntil([this] { return host.unlockResults.size() == 1; }));
    EXPECT_EQ(host.unlockResults[0], 0);
    const uint8_t right[4] = {'1', '2', '3', '4'};
    conversation.SendCmd(CM_MCS_PASS_SUBMIT(1, right), true);
    ASSERT_TRUE(WaitUntil([this] { return host.unlockResults.size() == 2; }));
    EXPECT_EQ(host.unlockResults[1], 1);
    conversation.SendCmd(CM_MCS_CMD(1, cmd::kPresetFlags), false);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(host.unlockDialogShows, 1);
    EXPECT_EQ(host.unitImageShows, 1);
}

// --- the lock answer, however late ---

// The lock question's first wait; every other wait, its resend's included, is long.
constexpr uint32_t kLockQuestionWaitMs = 1000;

struct LockAnswerCase {
    int delayMs; // against the lock question's first wait of 1000 ms: before it, after the resend
    bool aside;  // the replies that follow go out meanwhile (else they wait behind it)
    bool locked;
};

void PrintTo(const LockAnswerCase& c, std::ostream* os) {
    *os << c.delayMs << " ms" << (c.aside ? ", others answered" : ", others waiting")
        << (c.locked ? ", locked" : ", unlocked");
}

class LockAnswerTest : public ConversationFixture, public ::testing::WithParamInterface<LockAnswerCase> {};

TEST_P(LockAnswerTest, ALateOrRepeatedLockAnswerStillLeadsToTheUnlockBoxOrTheImageRead) {
    const LockAnswerCase c = GetParam();
    ConversationTimings t = conversation.Timings();
    // Keep-alives, and their acknowledges, come between the lock answer and the unlock prompt.
    t.keepAliveIntervalMs = 250;
    conversation.SetTimings(t);
    SimOptions options = sim.Options();
    options.lateLockAnswer = std::chrono::milliseconds(c.delayMs);
    options.lateLockAside = c.aside;
    sim.SetOptions(options);
    if (c.locked) {
        sim.SetLockPassword("1234");
    }
    // Only the lock question's first write waits briefly: the cases' delays are placed around it.
    // However late a busy machine makes the answer, the resend waits long for it; every other
    // write (a keep-alive too) waits long as well, so no late answer ends the link.
    const uint32_t longWaitMs = t.onlineOtherMs;
    ConnectHooked(Transport::Serial, [longWaitMs](const LinkWrite& w) {
        const bool first = w.request.GetCommand() == cmd::kLockStatus && w.write == 1;
        return WriteAction{first ? kLockQuestionWaitMs : longWaitMs};
    });
    // The user mutes a channel while the editor waits for the answer.
    ASSERT_TRUE(WaitLinked([this] { return CountRequests(cmd::kLockStatus) >= 1; }, "the lock question"));
    conversation.SendCmd(CM_MCS_MUTE(1, 0, 1), false);

    if (c.locked) {
        ASSERT_TRUE(WaitLinked([this] { return host.unlockDialogShows == 1; }, "the unlock dialog"));
        // The box stays the processor's only way on, whatever the keep-alives bring meanwhile.
        conversation.SendCmd(CM_MCS_MUTE(1, 0, 1), false);
        ASSERT_TRUE(WaitLinked([this] { return CountRequests(cmd::kKeepAlive) >= 3; }, "three keep-alives"));
        ASSERT_TRUE(WaitLinkIdle()); // the last keep-alive's acknowledge handled
        EXPECT_EQ(conversation.GetAckState(), Conversation::kLockedAckState);
        EXPECT_EQ(CountRequests(cmd::kPresetFlags), 0u);
        // Each withheld mute put the image the editor holds back on the controls (once its handler
        // has returned); no image was read.
        ASSERT_TRUE(WaitUntil([this] { return host.unitImageShows >= 2; }));
        EXPECT_EQ(host.unitImageShows, 2);
    } else {
        ASSERT_TRUE(WaitOnline());
        EXPECT_EQ(host.unlockDialogShows, 0);
        // The withheld mute's, then the image read.
        EXPECT_EQ(host.unitImageShows, 2);
        EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    }
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_EQ(CountRequests(cmd::kMute), 0u); // nothing reached a processor that might be locked
}

std::vector<LockAnswerCase> LockAnswerCases() {
    std::vector<LockAnswerCase> cases;
    for (const int delay : {200, 900, 1100, 1900}) {
        for (const bool aside : {false, true}) {
            for (const bool locked : {true, false}) {
                cases.push_back({delay, aside, locked});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Answers, LockAnswerTest, ::testing::ValuesIn(LockAnswerCases()),
                         [](const auto& info) {
                             const LockAnswerCase& c = info.param;
                             return std::string(c.locked ? "Locked" : "Unlocked") + "After" +
                                    std::to_string(c.delayMs) + "ms" +
                                    (c.aside ? "OthersAnswered" : "OthersWaiting");
                         });

TEST_F(ConversationTest, ReplyFromAnotherDeviceIdDropsTheCandidateDuringAScan) {
    sim.SetDeviceId(7);
    host.connectVisible = true;
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitUntil([this] { return !host.connectResults.empty(); }));
    EXPECT_EQ(host.connectResults, std::vector<int>{0});
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsHelloPending());
    EXPECT_FALSE(conversation.IsLinkUp());
}

TEST_F(ConversationTest, ReplyFromAnotherDeviceIdIsIgnoredOutsideAScan) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    const size_t shows = host.meterWrites.size();
    const size_t polls = CountRequests(cmd::kLevels);
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.replyFromId = 9;
        f.onlyCommand = cmd::kLevels;
        f.times = 2;
    }));
    ASSERT_TRUE(WaitUntil([&] { return CountRequests(cmd::kLevels) >= polls + 3; }));
    ASSERT_TRUE(WaitUntil([&] { return host.meterWrites.size() > shows; })); // the later polls came through
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_TRUE(host.connectResults == std::vector<int>{1});
}

TEST_F(ConversationTest, HelloWithoutReplyReportsTheAttemptFailed) {
    ConversationTimings t = conversation.Timings();
    t.helloSerialMs = 100; // the processor is silent: the attempt ends after this wait
    conversation.SetTimings(t);
    sim.SetFaults(MakeFaults([](SimFaults& f) { f.silent = true; }));
    host.connectVisible = true;
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitUntil([this] { return !host.connectResults.empty(); }));
    EXPECT_EQ(host.connectResults, std::vector<int>{0});
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsHelloPending());
    EXPECT_EQ(host.connectWindowShows, 0);
    EXPECT_EQ(host.linkBrokenCount, 0);
}

TEST_F(ConversationTest, LevelRepliesReachTheMetersByName) {
    std::array<float, SimProcessor::kLevelCount> levels{};
    levels[0] = 1.0f; // InA at 0 dB
    levels[4] = 2.0f; // Out1 at +6 dB
    levels[6] = 0.5f; // Out3 at -6 dB
    sim.SetLevels(levels, 0x0101 | 0x0004);
    host.levelInputs.compRatioIndex = {3, 0, 0, 0, 0, 0};
    host.levelInputs.compChannel = 4; // Out3
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(WaitUntil([this] { return host.meters.count("pbLevelInA") > 0; }));
    EXPECT_EQ(host.meters["pbLevelInA"], 8);
    EXPECT_EQ(host.meters["pbLevelGateInA"], 8);
    EXPECT_EQ(host.meters["pbLevelGateIn"], 8);
    EXPECT_EQ(host.meters["pbLevelInB"], 0);
    EXPECT_EQ(host.meters["pbLevelOut1"], 8);
    EXPECT_EQ(host.meters["pbLimitCompOut1"], 1);  // compressor works, ratio not 1:1
    EXPECT_EQ(host.meters["pbLimitLimitOut1"], 1); // limiter works
    EXPECT_EQ(host.meters["pbLimitCompOut3"], 0);  // works, but its ratio is 1:1
    EXPECT_EQ(host.meters["pbLevelCompOut"], 6);   // the compressor page shows Out3
}

TEST_F(ConversationTest, CloseOnLevelReplyEndsAPresetFileLoad) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    host.process.Show();
    sim.ClearReceived();
    conversation.SetCloseOnLevelReply(Conversation::kCloseOnLevelReply);
    ASSERT_TRUE(WaitUntil([this] { return conversation.GetCloseOnLevelReply() == 0; }));
    EXPECT_FALSE(host.process.isVisible());
    ASSERT_TRUE(WaitUntil([this] { return CountRequests(cmd::kKeepAlive) >= 1; }));
}

TEST_F(ConversationTest, TraceWindowShowsTheOpenLinksTrafficWhileShown) {
    host.trace.Show();
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    QListWidget* list = host.trace.List();
    ASSERT_GE(list->count(), 2 * static_cast<int>(HandshakeRequests().size()) - 1);
    QString hello = "COM W ";
    for (uint8_t b : LCmd(1, cmd::kHello).ToBytes()) {
        hello += QString::asprintf("%02X ", b);
    }
    EXPECT_EQ(list->item(0)->text(), hello);
    EXPECT_TRUE(list->item(1)->text().startsWith("COM R 10 02 01 00 01 10 "));
    EXPECT_EQ(list->currentRow(), list->count() - 1);
    host.trace.hide();
    const int lines = list->count();
    ASSERT_TRUE(WaitNextPoll());     // its traffic would be listed by now
    EXPECT_EQ(list->count(), lines); // nothing while hidden
}

TEST_F(ConversationTest, TcpRepliesInSmallSegmentsAllReachTheLink) {
    // Every chunk reply comes in two-byte segments; none is lost and none is asked for twice.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.splitInto = 30;
        f.gap = 1ms;
        f.onlyCommand = cmd::kReadImageChunk;
    }));
    Connect(Transport::Net);
    ASSERT_TRUE(WaitSettled());
    const std::vector<Request> expected = HandshakeRequests();
    EXPECT_EQ(Prefix(Requests(), expected.size()), expected);
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    const UnitImage& read = host.model.GetImage();
    const UnitImage image = sim.Image();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
}

TEST_F(ConversationTest, NetworkClientReportsItsProgressToTheConnectWindow) {
    ASSERT_TRUE(tcp.Start());
    conversation.SetNetworkEndpoint("127.0.0.1", tcp.Port());
    conversation.StartNetworkLink();
    ASSERT_TRUE(WaitUntil([this] { return host.scanTexts.size() == 2; }));
    EXPECT_EQ(host.scanTexts, (QStringList{"Network Connecting", "Connecting IP:127.0.0.1"}));
    // Started again before the next scan, an active client stays as it is.
    conversation.StartNetworkLink();
    EXPECT_EQ(host.scanTexts.size(), 2); // not restarted
    LetTimePass(100);                    // lets a second connection reach the processor
    EXPECT_EQ(tcp.ClientCount(), 1);
}

} // namespace
