// Storing, recalling and factory-resetting the processor's presets, against the simulated
// processor over a pseudo-terminal.
#include "PresetCommandsFixture.h"

namespace {

using PresetExchangeTest = PresetCommandsFixture;

// The 19 chunk reads, with data 0 to 18, that follow a recall or a factory reset in these tests.
std::vector<Request> ImageRead() {
    std::vector<Request> out;
    for (uint8_t c = 0; c < 19; ++c) {
        out.push_back({cmd::kReadImageChunk, {c}});
    }
    return out;
}

// Images that are equal past byte 1 count as the same setting, such as a recalled preset and the
// model after reading it back.
bool SameSettings(const UnitImage& a, const UnitImage& b) {
    return std::equal(a.begin() + 2, a.end(), b.begin() + 2); // the leading word is the model's own
}

TEST_F(PresetExchangeTest, StoreIntoU20TakesTwoAcknowledges) {
    ConnectAndSettle();
    sim.ClearReceived();
    const PresetNameBytes name = NameBytes("Stage Left");

    // Index 19 is preset U20: the model marks slot 19 used, while the store command and the
    // simulator use 20.
    presets.StorePreset(19, name);

    // These checks run right after the call: the state awaits the name's acknowledge, the level
    // poll is paused and the link's wait is the exchange's.
    EXPECT_EQ(conversation.GetAckState(), AckState::StoreName);
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    EXPECT_EQ(host.presetNumber, 20);
    EXPECT_TRUE(host.model.IsPresetUsed(19));
    EXPECT_TRUE(std::equal(name.begin(), name.end(), host.model.GetPresetName().begin()));
    EXPECT_EQ(commandsHost.presetNumberLabel, QStringLiteral("U20"));
    EXPECT_EQ(commandsHost.presetNameLabel, "Stage Left    ");
    ASSERT_NE(conversation.OpenLink(), nullptr);
    EXPECT_EQ(conversation.OpenLink()->Timeout(), conversation.Timings().exchangeMs);
    EXPECT_EQ(host.process.GetStatusText(), QStringLiteral("Store preset now , please wait..."));
    EXPECT_TRUE(host.process.IsShowPending());
    // The exchange ends when the state is idle again and the level poll has restarted; only then
    // is the progress window checked.
    ASSERT_TRUE(WaitLinked(
        [this] { return conversation.GetAckState() == AckState::Idle && conversation.IsLevelPollRunning(); },
        "the exchange's end"));
    ASSERT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitNextPoll()); // the closing keep-alive, and nothing after it
    const std::vector<uint8_t> nameData(name.begin(), name.end());
    // Levels aside, there are exactly three requests: the name, the store of 20 and one closing
    // keep-alive.
    EXPECT_EQ(
        RequestsWithout(cmd::kLevels),
        (std::vector<Request>{{cmd::kPresetName, nameData}, {cmd::kStore, {20}}, {cmd::kKeepAlive, {}}}));
    EXPECT_TRUE(sim.IsPresetUsed(20));
    EXPECT_EQ(sim.GetPresetName(20), name);
    EXPECT_EQ(sim.CurrentPreset(), 20);
    EXPECT_TRUE(SameSettings(sim.PresetImage(20), host.model.GetImage()));
}

TEST_F(PresetExchangeTest, ARecallRightAfterAStoreWaitsForItsOwnAcknowledge) {
    sim.StorePreset(3, MarkedImage(5));
    ConnectAndSettle();
    presets.StorePreset(6, NameBytes("First"));
    ASSERT_TRUE(WaitLinked(
        [this] { return conversation.GetAckState() == AckState::Idle && conversation.IsLevelPollRunning(); },
        "the exchange's end"));
    // The store's closing keep-alive may still be under way: its acknowledge is not the recall's,
    // which would start the image read early and leave the recall waiting with the read's time-out.
    sim.ClearReceived();
    // Records each request's wait from here on, so that the recall's own wait can be checked
    // below.
    StartWaitProbe();
    const int shows = host.unitImageShows;
    presets.RecallPreset(3);
    ASSERT_TRUE(WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                           "the image read"));
    ASSERT_TRUE(WaitProgressClosed());
    std::vector<Request> got = RequestsWithout(cmd::kLevels);
    // Keep-alives are dropped because the store's closing one may arrive before or after
    // ClearReceived.
    std::erase(got, Request{cmd::kKeepAlive, {}});
    std::vector<Request> expected{{cmd::kRecall, {3}}};
    const std::vector<Request> image = ImageRead();
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(SameSettings(host.model.GetImage(), sim.PresetImage(3)));
    StopWaitProbe();
    const std::vector<RequestWait> waits = TakeRequestWaits();
    // Takes the first wait recorded under the recall's code.
    const auto recall =
        std::find_if(waits.begin(), waits.end(), [](const RequestWait& w) { return w.code == cmd::kRecall; });
    ASSERT_NE(recall, waits.end());
    EXPECT_EQ(recall->timeoutMs, conversation.Timings().exchangeMs);
}

TEST_F(PresetExchangeTest, StoreWithoutALinkChangesNothing) {
    const UnitImage before = host.model.GetImage();
    // There is no ConnectAndSettle, so there is no link; presetNumber starts at 4 to show that the
    // store leaves it alone.
    host.presetNumber = 4;
    presets.StorePreset(2, NameBytes("Nowhere"));
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_EQ(host.presetNumber, 4);
    EXPECT_FALSE(host.model.IsPresetUsed(2));
    EXPECT_EQ(host.model.GetImage(), before);
    EXPECT_TRUE(commandsHost.presetNumberLabel.isEmpty());
    EXPECT_FALSE(host.process.IsShowPending());
}

class RecallTest : public PresetCommandsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RecallTest, RecallReadsTheRecalledImageBack) {
    const int n = GetParam();
    UnitImage stored = MarkedImage(9);
    sim.StorePreset(3, stored);
    sim.LoadImage(MarkedImage(40)); // the processor's current settings differ from both
    // Current preset 7 is neither parameter, so a presetNumber equal to n can only come from the
    // recall.
    sim.SetCurrentPreset(7);
    ConnectAndSettle();
    sim.ClearReceived();
    const int shows = host.unitImageShows;

    presets.RecallPreset(n);

    // The recall has only started here: its acknowledge, the image read and the poll's restart all
    // come later.
    EXPECT_EQ(conversation.GetAckState(), AckState::Recall);
    EXPECT_EQ(host.presetNumber, n);
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    EXPECT_EQ(host.process.GetStatusText(), QStringLiteral("Load preset now , please wait..."));
    ASSERT_TRUE(WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                           "the image read"));
    ASSERT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitNextPoll()); // the closing keep-alive, and nothing after it

    std::vector<Request> expected{{cmd::kRecall, {static_cast<uint8_t>(n)}}};
    for (const Request& r : ImageRead()) {
        expected.push_back(r);
    }
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_EQ(RequestsWithout(cmd::kLevels), expected);
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_EQ(host.presetNumber, n);
    // Recall 0 reads back the factory image and recall 3 the stored MarkedImage(9); both differ
    // from MarkedImage(40), so a match shows the read took the recalled image.
    EXPECT_TRUE(SameSettings(host.model.GetImage(), n == 0 ? sim.FactoryImage() : stored));
}

// The cases are named Preset0 and Preset3.
INSTANTIATE_TEST_SUITE_P(Presets, RecallTest, ::testing::Values(0, 3),
                         [](const auto& info) { return "Preset" + std::to_string(info.param); });

TEST_F(PresetExchangeTest, FactoryDefaultReadsEverythingAgain) {
    sim.StorePreset(2, MarkedImage(1));
    sim.StorePreset(5, MarkedImage(2));
    sim.LoadImage(MarkedImage(3));
    sim.SetCurrentPreset(5);
    ConnectAndSettle();
    // Simulator preset 2 shows as model slot 1, the same offset by one that the store test sees.
    ASSERT_TRUE(host.model.IsPresetUsed(1));
    ASSERT_EQ(host.presetNumber, 5);
    sim.ClearReceived();
    const int shows = host.unitImageShows;

    presets.StartFactoryDefault();
    EXPECT_EQ(conversation.GetAckState(), AckState::FactoryDefault);
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    ASSERT_NE(conversation.OpenLink(), nullptr);
    // The reset, like the store, runs under the exchange's wait.
    EXPECT_EQ(conversation.OpenLink()->Timeout(), conversation.Timings().exchangeMs);
    ASSERT_TRUE(WaitLinked([&] { return host.unitImageShows > shows && conversation.IsLevelPollRunning(); },
                           "the image read"));
    ASSERT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitNextPoll()); // the closing keep-alive, and nothing after it

    // After the reset the editor reads the preset flags, the current preset, all 20 names by index
    // 0 to 19, then the image, then one keep-alive.
    std::vector<Request> expected{
        {cmd::kFactoryDefault, {}}, {cmd::kPresetFlags, {}}, {cmd::kCurrentPreset, {}}};
    for (uint8_t i = 0; i < 20; ++i) {
        expected.push_back({cmd::kReadPresetName, {i}});
    }
    for (const Request& r : ImageRead()) {
        expected.push_back(r);
    }
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_EQ(RequestsWithout(cmd::kLevels), expected);
    // Nothing from before survives: the preset number is 0, no slot is used, and the settings are
    // the factory ones.
    EXPECT_EQ(host.presetNumber, 0);
    for (int k = 0; k < 20; ++k) {
        EXPECT_FALSE(host.model.IsPresetUsed(k)) << k;
    }
    EXPECT_TRUE(SameSettings(host.model.GetImage(), sim.FactoryImage()));
}

} // namespace
