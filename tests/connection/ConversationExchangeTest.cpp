// The acknowledged exchanges, the reply dispatcher's safeguards and the hand-over of link events.
#include "ConversationFixture.h"
#include "connection/PayloadEvent.h"
#include "support/SimReplyFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

using ConversationExchangeTest = ConversationFixture;

struct AckCase {
    int state;
    std::vector<Request> requests; // what the acknowledge asks for first (level polls aside)
    int settled;                   // AckState once the exchange has run its course
};

class AckStateTest : public ConversationFixture, public ::testing::WithParamInterface<AckCase> {};

// The request that enters each state (a farewell where none does): its acknowledge moves it on.
void SendStateRequest(Conversation& conversation, AckState state) {
    switch (state) {
    case AckState::Recall:
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kRecall, 7), true);
        break;
    case AckState::StoreName: {
        std::array<uint8_t, 14> name{};
        name.fill(' ');
        conversation.SendCmd(CM_MCS_PRESETNAME(1, name.data()), true);
        break;
    }
    case AckState::FactoryDefault:
    case AckState::DownloadStart:
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kFactoryDefault), true);
        break;
    case AckState::PresetUpload:
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kSelectPreset, 7), true);
        break;
    case AckState::Reread:
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kKeepAlive), true);
        break;
    default:
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kFarewell), true);
        break;
    }
}

TEST_P(AckStateTest, AcknowledgeTakesTheNextStep) {
    const auto state = static_cast<AckState>(GetParam().state);
    // The upload reads a stored preset; the download writes a unit file without stored presets.
    sim.StorePreset(7, sim.FactoryImage());
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    host.presetNumber = 7;
    sim.ClearReceived();
    if (state == AckState::PresetUpload) {
        conversation.Upload().SetUploadPreset(7);
        conversation.Upload().Begin();
    }
    if (state == AckState::DownloadStart) {
        LUnitControl::DeviceInfoBytes info{};
        for (size_t i = 0; i < info.size(); ++i) {
            info[i] = static_cast<uint8_t>(100 + i);
        }
        conversation.Download().Begin(info, PresetRecords{});
    }

    conversation.SetAckState(state);
    SendStateRequest(conversation, state);
    const std::vector<Request>& want = GetParam().requests;
    ASSERT_TRUE(WaitUntil([&] { return RequestsWithout(cmd::kLevels).size() >= 1 + want.size(); }));
    const auto settled = static_cast<AckState>(GetParam().settled);
    ASSERT_TRUE(WaitUntil([&] { return conversation.GetAckState() == settled; }));
    if (want.empty()) {
        ASSERT_TRUE(WaitNextPoll()); // anything the acknowledge asked would have come first
    }
    if (GetParam().state == 10) {
        // The acknowledge of the DeviceInfo write, in state 5, went on to the file's presets: with
        // none stored, straight to the restart.
        ASSERT_TRUE(WaitUntil([this] { return CountRequests(cmd::kMcuReset) >= 1; }));
    }
    const std::vector<Request> got = RequestsWithout(cmd::kLevels);
    ASSERT_GE(got.size(), 1 + want.size());
    EXPECT_EQ(
        std::vector<Request>(got.begin() + 1, got.begin() + 1 + static_cast<std::ptrdiff_t>(want.size())),
        want);
    if (want.empty()) {
        EXPECT_EQ(got.size(), 1u);
    }
    EXPECT_EQ(conversation.GetAckState(), settled);
    if (GetParam().state == 10) {
        EXPECT_EQ(CountRequests(cmd::kMcuReset), 1u);
    }
    if (GetParam().state == 2) {
        ASSERT_TRUE(WaitUntil([this] { return conversation.IsLevelPollRunning(); }));
        EXPECT_EQ(conversation.OpenLink()->Timeout(), conversation.Timings().exchangeMs);
    }
    if (GetParam().state == 4) {
        // The reply to the first chunk reached the upload, which read the preset on.
        ASSERT_TRUE(WaitUntil([this] { return !conversation.Upload().IsUploading(); }));
        EXPECT_EQ(CountRequests(cmd::kReadPresetChunk), 19u);
    }
}

std::vector<uint8_t> DeviceInfoWrite() {
    std::vector<uint8_t> data{1, 0, 17};
    for (uint8_t i = 1; i < 18; ++i) {
        data.push_back(static_cast<uint8_t>(100 + i));
    }
    return data;
}

INSTANTIATE_TEST_SUITE_P(
    States, AckStateTest,
    // In 8 (locked) the acknowledge answers something else: the lock check holds.
    ::testing::Values(AckCase{0, {}, 0}, AckCase{8, {}, 8}, AckCase{7, {}, 0},
                      AckCase{1, {{0x27, {0}}, {0x27, {1}}}, 0},            // recall: the image
                      AckCase{2, {{0x21, {7}}, {0x12, {}}}, 0},             // store: 2, then 9
                      AckCase{3, {{0x22, {}}, {0x14, {}}, {0x29, {0}}}, 0}, // factory default
                      AckCase{4, {{0x28, {0}}}, 0},                         // upload: first chunk
                      AckCase{6, {{0x22, {}}, {0x14, {}}}, 0},              // re-read
                      AckCase{10, {{0x1A, DeviceInfoWrite()}}, 0}),         // download: 10, then 5
    [](const auto& info) { return "State" + std::to_string(info.param.state); });

// --- every closed link leaves the exchange behind ---

TEST_F(ConversationExchangeTest, NoExchangeOutlivesItsLink) {
    ConnectSilenceable(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    // A preset store cut off after its name step: the processor falls silent, and only now is
    // the link's wait short.
    conversation.SetAckState(AckState::StoreName);
    SilenceProcessor(150);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_FALSE(conversation.IsLinkUp());
    EXPECT_FALSE(conversation.IsHelloPending());

    // A state set while no link is open does not act on the next link either.
    conversation.SetAckState(AckState::Recall);
    sim.ClearFaults();
    sim.ClearReceived();
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled()); // a recall acting on its acknowledge would have read on by now
    EXPECT_EQ(CountRequests(cmd::kStore), 0u);
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
}

TEST_F(ConversationExchangeTest, ClosingAnAttemptClearsHelloPending) {
    host.connectVisible = true;
    sim.SetFaults(MakeFaults([](SimFaults& f) { f.silent = true; }));
    Connect(Transport::Serial);
    EXPECT_TRUE(conversation.IsHelloPending());
    conversation.Disconnect();
    EXPECT_FALSE(conversation.IsHelloPending());
    EXPECT_FALSE(conversation.HasLink());
}

// --- the progress window ---

std::vector<BSTM> ReadChainReplies() {
    std::vector<BSTM> replies;
    replies.push_back(MakeReplyFrame(1, cmd::kPresetFlags, std::vector<uint8_t>(20, 0)));
    replies.push_back(MakeReplyFrame(1, cmd::kCurrentPreset, std::vector<uint8_t>{0}));
    for (uint8_t n = 0; n < 20; ++n) {
        std::vector<uint8_t> data(15, 'a');
        data[0] = n;
        replies.push_back(MakeReplyFrame(1, cmd::kReadPresetName, data));
    }
    for (uint8_t c = 0; c < 19; ++c) {
        std::vector<uint8_t> data(51, static_cast<uint8_t>(c + 1));
        data[0] = c;
        replies.push_back(MakeReplyFrame(1, cmd::kImageChunkReply, data));
    }
    return replies;
}

// Counts the open link's reports that its close gave up waiting for its worker.
class StopTimeoutCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == LinkSession::kStatusEventType &&
            static_cast<PayloadEvent<LinkEvent>*>(event)->Payload().code == LinkEventCode::StopTimedOut) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shows;
        }
        return false;
    }
    int shows = 0;
};

TEST_F(ConversationExchangeTest, ReadDoneBeforeTheProgressTimerLeavesNoWindowOpen) {
    ShowCounter counter;
    host.process.installEventFilter(&counter);
    conversation.Chain().ReadFromPresetFlags(); // asks, without a link, for what follows
    for (const BSTM& reply : ReadChainReplies()) {
        conversation.OnDeviceReply(reply);
    }
    EXPECT_FALSE(host.process.IsShowPending());
    ASSERT_TRUE(WaitUntil([this] { return !conversation.ProcessShowTimer().IsEnabled(); }));
    EXPECT_EQ(counter.shows, 0);
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_EQ(host.unitImageShows, 1);
    const UnitImage& image = host.model.GetImage();
    EXPECT_EQ(image[2], 1);
    // The last chunk's graphic-equaliser bypass mask 0x1313, brought into range (bits 0 and 1).
    EXPECT_EQ(image[926], 3);
    EXPECT_EQ(image[927], 0);
}

TEST_F(ConversationExchangeTest, ProgressWindowOpensAfterItsTimerWhileTheReadRuns) {
    ShowCounter counter;
    host.process.installEventFilter(&counter);
    conversation.Chain().ReadFromPresetFlags();
    conversation.OnDeviceReply(ReadChainReplies().front());
    EXPECT_EQ(counter.shows, 0); // never from inside the reply handler
    // Whoever is inside the modal loop finishes the read; the window then closes.
    QTimer::singleShot(250, &host.process, [this] {
        const std::vector<BSTM> replies = ReadChainReplies();
        for (size_t i = 1; i < replies.size(); ++i) {
            conversation.OnDeviceReply(replies[i]);
        }
    });
    ASSERT_TRUE(WaitUntil([this] { return host.unitImageShows == 1; }));
    EXPECT_EQ(counter.shows, 1);
    EXPECT_FALSE(host.process.isVisible());
}

// --- replies that break their layout, and exchanges that stall ---

struct FaultyReplyCase {
    const char* name;
    uint8_t request; // the request whose reply is preceded by the faulty frame
    uint8_t code;
    std::vector<uint8_t> data;
};

class FaultyReplyTest : public ConversationFixture, public ::testing::WithParamInterface<FaultyReplyCase> {};

TEST_P(FaultyReplyTest, IsTreatedAsALostLink) {
    const FaultyReplyCase& c = GetParam();
    sim.SetFaults(MakeFaults([&c](SimFaults& f) {
        f.garbagePrefix = MakeReplyFrame(1, c.code, c.data);
        f.onlyCommand = c.request;
        f.times = 1;
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; }, kWaitLimitMs));
    ASSERT_TRUE(WaitUntil([this] { return !conversation.ProcessShowTimer().IsEnabled(); }));
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsLinkUp());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_FALSE(host.process.IsShowPending());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_EQ(host.connectWindowShows, 1);
    EXPECT_EQ(host.unitImageShows, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FaultyReplyTest,
    ::testing::Values(FaultyReplyCase{"ShortLockStatus", 0x2C, 0x2C, {0, 0, 0}},
                      FaultyReplyCase{"ShortPresetFlags", 0x22, 0x22, std::vector<uint8_t>(10, 0)},
                      FaultyReplyCase{"NoPresetNumber", 0x14, 0x14, {}},
                      FaultyReplyCase{"ShortPresetName", 0x29, 0x29, {0, 'a', 'b'}},
                      FaultyReplyCase{"NameIndexOutOfRange", 0x29, 0x29, std::vector<uint8_t>(15, 30)},
                      FaultyReplyCase{"ShortImageChunk", 0x27, 0x24, {0, 1, 2, 3}},
                      FaultyReplyCase{"ChunkNumberOutOfRange", 0x27, 0x24, std::vector<uint8_t>(51, 25)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversationExchangeTest, StalledReadChainIsTreatedAsALostLink) {
    // The current preset is answered from another device ID: the link takes that as its answer,
    // the conversation ignores it, and the chain stands still while the keep-alive keeps the
    // link up.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.replyFromId = 9;
        f.onlyCommand = cmd::kCurrentPreset; // and its resends, should the link resend
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitLinked([this] { return CountRequests(cmd::kCurrentPreset) >= 1; }, "the current preset"));
    ASSERT_TRUE(WaitLinkIdle());
    ASSERT_NE(conversation.OpenLink(), nullptr);
    conversation.OpenLink()->SetKeepAliveInterval(100);
    ASSERT_TRUE(WaitLinked([this] { return CountRequests(cmd::kKeepAlive) >= 2; }, "two keep-alives"));
    // The link now waits with the keep-alive's own time-out, on which the watchdog's limit is
    // built. Only the watchdog's margin beyond it is short: the new margin restarts the watch the
    // read armed, which measures the silence since the chain last moved.
    ConversationTimings t = conversation.Timings();
    t.chainWatchdogMs = 600;
    conversation.SetTimings(t);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    const std::vector<Request> got = Requests();
    const auto stalled = std::find(got.begin(), got.end(), Request{0x14, {}});
    ASSERT_NE(stalled, got.end());
    EXPECT_GE(std::count(stalled, got.end(), Request{0x12, {}}), 2);
    EXPECT_EQ(CountRequests(cmd::kReadPresetName), 0u);
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_EQ(host.connectWindowShows, 1);
}

// The watchdog's margin is short, and the processor takes far longer than that over one step of
// the read: an answer that comes within the link's own wait is no stall. (The link's waits stay
// long, so the watchdog's limit, built on them, is never reached here.)
TEST_F(ConversationExchangeTest, SlowButMovingChainIsNoStall) {
    ConversationTimings t = conversation.Timings();
    t.chainWatchdogMs = 250;
    conversation.SetTimings(t);
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.delay = 15ms;
        f.lateCommand = cmd::kReadImageChunk;
        f.lateBy = 1000ms;
        f.lateOnce = true;
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u); // each asked once: none waited past its time-out
    EXPECT_FALSE(conversation.IsChainWatchdogArmed());   // the read is over: nothing left to stall
    ASSERT_TRUE(WaitNextPoll());
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_EQ(host.linkBrokenCount, 0);
}

// --- the hand-over of link events ---

TEST_F(ConversationExchangeTest, EventsOfALinkThatIsGoneAreDropped) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    const uint32_t current = conversation.OpenLink()->Generation();
    LinkReply stale;
    stale.generation = current + 1000;
    stale.frame = MakeReplyFrame(1, cmd::kIdentity, std::vector<uint8_t>{'x'});
    conversation.PostLinkReply(stale);
    conversation.PostLinkEvent(LinkEvent{current + 1000, LinkEventCode::Silent, 1});
    QCoreApplication::sendPostedEvents(&conversation); // handled here, in order
    EXPECT_EQ(host.connectResults, std::vector<int>{1});
    EXPECT_TRUE(host.information.isEmpty());
    EXPECT_TRUE(conversation.IsOnline());

    conversation.Disconnect();
    conversation.PostLinkReply(LinkReply{current, WM_LINK_REPLY, stale.frame, 0, kAnswersNothing});
    conversation.PostLinkEvent(LinkEvent{current, LinkEventCode::Silent, 1});
    QCoreApplication::sendPostedEvents(&conversation);
    EXPECT_EQ(host.connectResults, std::vector<int>{1});
    EXPECT_EQ(host.connectWindowShows, 0);
}

TEST_F(ConversationExchangeTest, ClosingTheLinkFromInsideAReplyHandlerDoesNotWait) {
    // The refused identity shows its message inside the handler, while the link's worker waits
    // for that reply to be handled; a disconnect from there must not wait for the worker.
    sim.SetIdentity("Other");
    host.connectVisible = true;
    bool closed = false;
    host.onShowInformation = [&] {
        conversation.Disconnect();
        closed = !conversation.HasLink();
    };
    // A close that waited for the worker in vain gives up at the link's stop limit and says so.
    StopTimeoutCounter stopTimeouts;
    conversation.installEventFilter(&stopTimeouts);
    Connect(Transport::Serial);
    ASSERT_NE(conversation.OpenLink(), nullptr);
    conversation.OpenLink()->SetStopLimit(kWaitLimitMs); // a worker that ends ends well within it
    ASSERT_TRUE(WaitUntil([&] { return !host.information.isEmpty(); })) << Situation();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(WaitUntil([this] { return !conversation.DisconnectTimer().IsEnabled(); })); // finds no link
    QCoreApplication::sendPostedEvents(&conversation);
    // The close released the worker, which ended: it did not wait for the reply to be handled.
    EXPECT_EQ(stopTimeouts.count, 0);
    EXPECT_EQ(host.linkBrokenCount, 0);
}

// The restart after a download closes the link shortly after; where it still waits behind the
// answer to a request before it, the link stays until it has gone out.
TEST_F(ConversationExchangeTest, TheLastRequestGoesOutBeforeTheDisconnectTimerClosesTheLink) {
    ConnectHooked(Transport::Serial, [](const LinkWrite&) { return WriteAction{}; });
    ASSERT_TRUE(WaitSettled());
    conversation.StopLevelPoll();
    ASSERT_TRUE(WaitLinkIdle());
    // Answered long after the disconnect delay: the restart queued behind it.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.lateCommand = cmd::kGain;
        f.lateBy = 4 * std::chrono::milliseconds(Conversation::kDisconnectDelayMs);
    }));
    sim.ClearReceived();
    conversation.SendCmd(CM_MCS_GAIN(1, 0, 280), true);
    conversation.SendCmd(CM_MCS_MCU_RESET(1), true);
    conversation.StartDisconnectTimer();
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    ASSERT_TRUE(WaitWritesArrived());
    EXPECT_EQ(RequestsWithout(cmd::kKeepAlive),
              (std::vector<Request>{{cmd::kGain, CM_MCS_GAIN(1, 0, 280).GetData()}, {cmd::kMcuReset, {}}}));
}

// --- the link button ---

TEST_F(ConversationExchangeTest, LinkButtonScansWhenOfflineAndDisconnectsWhenOnline) {
    conversation.rzbMenuLinkClick();
    EXPECT_FALSE(host.linkControlsEnabled);
    EXPECT_FALSE(host.linkButtonDown);
    EXPECT_EQ(host.connectScans, 1);
    EXPECT_EQ(host.connectMenuCaption, "Disconnect");
    EXPECT_EQ(host.connectWindowShows, 1);

    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    EXPECT_TRUE(host.linkControlsEnabled);
    conversation.rzbMenuLinkClick();
    EXPECT_EQ(host.connectMenuCaption, "Connect");
    EXPECT_TRUE(conversation.HasLink()); // 300 ms later
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink(); }));
    EXPECT_EQ(host.linkBrokenCount, 1);
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_EQ(host.linkButtonText, "OffLine");
    EXPECT_EQ(host.connectScans, 1);
}

TEST_F(ConversationExchangeTest, LostLinkLeavesAShownConnectWindowAsItIs) {
    ConnectSilenceable(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    host.connectVisible = true;
    SilenceProcessor(150);
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; })) << Situation();
    EXPECT_EQ(host.connectWindowShows, 0);
    conversation.rzbMenuLinkClick();
    EXPECT_EQ(host.connectWindowShows, 0);
}

TEST_F(ConversationExchangeTest, ClosingAtExitSendsNothingAndLeavesTheWindowAlone) {
    Connect(Transport::Net);
    ASSERT_TRUE(WaitSettled());
    const size_t requests = sim.ReceivedCount();
    const int resets = host.captionResets;
    conversation.CloseAllLinks();
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.NetworkClient().IsActive());
    QCoreApplication::sendPostedEvents(&conversation); // what the closed link's worker left
    LetTimePass(100); // lets a frame written at the close reach the processor
    EXPECT_EQ(sim.ReceivedCount(), requests);
    EXPECT_EQ(host.captionResets, resets);
    EXPECT_EQ(host.linkBrokenCount, 0);
}

// --- settings fan-out ---

TEST_F(ConversationExchangeTest, DeviceIdTakesOnly1To254) {
    struct Case {
        int id;
        bool taken;
    };
    for (const Case c : {Case{0, false}, Case{255, false}, Case{-1, false}, Case{1, true}, Case{254, true}}) {
        EXPECT_EQ(conversation.SetDeviceId(c.id), c.taken) << c.id;
    }
    EXPECT_EQ(host.deviceId, 254);
    EXPECT_EQ(host.deviceIdLabels, (QStringList{"ID : 1", "ID : 254"}));
}

TEST_F(ConversationExchangeTest, WithoutALinkRequestsAndSettingsDoNothing) {
    conversation.SendCmd(CM_MCS_GAIN(1, 0, 280), false);
    conversation.SetLinkTimeout(10);
    conversation.SetLinkRetries(5);
    conversation.SuspendKeepAlive(0);
    EXPECT_FALSE(conversation.HasLink());
    conversation.Disconnect(); // scan result 0: nothing but the (absent) link
    EXPECT_EQ(host.captionResets, 0);
}

TEST_F(ConversationExchangeTest, DeviceIdReachesTheOpenLinksKeepAlive) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline());
    // The keep-alive goes out while the level poll does not keep the link busy.
    conversation.StopLevelPoll();
    conversation.SetDeviceId(5);
    // Only now is the keep-alive due soon; the test ends once it has reached the processor,
    // whenever its answer comes.
    ASSERT_NE(conversation.OpenLink(), nullptr);
    conversation.OpenLink()->SetKeepAliveInterval(100);
    ASSERT_TRUE(WaitLinked(
        [this] {
            for (const BSTM& f : sim.ReceivedFrames()) {
                if (f.size() > 5 && f[5] == cmd::kKeepAlive && f[3] == 5) {
                    return true;
                }
            }
            return false;
        },
        "a keep-alive to device 5"));
}

} // namespace
