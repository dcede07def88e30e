// The read chain driven through a small fake of its host, without a conversation or a link: every
// step it moves on arms the watchdog, and it stops the watchdog where it waits for the user or ends.
#include "RecordingHosts.h"
#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/ReadChain.h"
#include "connection/UnitDownload.h"
#include "connection/UnitUpload.h"
#include "model/LCmd.h"
#include "support/SimReplyFrame.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the requests and the watchdog; everything else does nothing.
class FakeExchangeHost final : public ExchangeHost {
public:
    const ConversationHosts& Hosts() const override { return hosts; }
    const ConversationTimings& Timings() const override { return timings; }
    LUnitControl* UnitControl() const override { return nullptr; }
    bool IsLinkUp() const override { return true; }
    void Request(uint8_t code, bool) override { requests.push_back(code); }
    void Request(uint8_t code, uint8_t, bool) override { requests.push_back(code); }
    void SendCmd(const LCmd& command, bool) override { requests.push_back(command.GetCommand()); }
    void SetLinkTimeout(uint32_t) override {}
    size_t RequestCount() const override { return requests.size(); }
    AckState GetAckState() const override { return ackState; }
    void SetAckState(AckState state) override { ackState = state; }
    void ArmChainWatchdog() override {
        watchdogArmed = true;
        ++arms;
    }
    void StopChainWatchdog() override { watchdogArmed = false; }
    void SetProgress(int) override {}
    void SetProgressMaximum(int) override {}
    int ProgressMaximum() const override { return 0; }
    int ProgressPosition() const override { return 0; }
    void ShowProgressLater() override {}
    void CancelProgressShow() override {}
    void ShowInformationLater(const QString& text) override { information.push_back(text); }
    void CloseProgress() override {}
    void StartLevelPoll() override { levelPoll = true; }
    void StopLevelPoll() override { levelPoll = false; }
    bool IsLevelPollRunning() const override { return levelPoll; }
    void ClearMeters() override {}
    void SetImageRead() override { imageRead = true; }
    void PromptUnlockLater() override { ++unlockPrompts; }
    void StartDisconnectTimer() override {}
    void BeginFileLoad() override {}
    void FileCommandsSent() override {}
    void SetCloseOnLevelReply(int) override {}
    UnitUpload& Upload() override { return upload; }
    UnitDownload& Download() override { return download; }

    RecordingStateHost state;
    RecordingViewHost view;
    RecordingMeterHost meters;
    RecordingWindowsHost windows{state};
    ConversationHosts hosts{state, view, meters, windows};
    ConversationTimings timings;
    UnitUpload upload{*this};
    UnitDownload download{*this};

    std::vector<uint8_t> requests;
    std::vector<QString> information;
    AckState ackState = AckState::Idle;
    bool watchdogArmed = false;
    int arms = 0;
    bool levelPoll = false;
    bool imageRead = false;
    int unlockPrompts = 0;
};

// What the link hands over as the answer to the chain's request (the chain goes by the reply).
constexpr ReplyAnswers kAnswer{cmd::kReadImageChunk, 1};

ReplyVerdict Answer(ReadChain& chain, uint8_t code, std::vector<uint8_t> data) {
    return chain.OnReply(LCmd(MakeReplyFrame(1, code, data)), kAnswer);
}

TEST(ReadChainAloneTest, EveryStepArmsTheWatchdogUntilTheImageIsRead) {
    FakeExchangeHost host;
    ReadChain chain(host);
    chain.ReadFromPresetFlags();
    ASSERT_EQ(host.requests, std::vector<uint8_t>{cmd::kPresetFlags});
    int arms = host.arms;
    EXPECT_EQ(arms, 1);

    // Each answer asks for the next and arms the watchdog again.
    const auto answer = [&](uint8_t code, std::vector<uint8_t> data, uint8_t next) {
        host.watchdogArmed = false;
        ASSERT_EQ(Answer(chain, code, std::move(data)), ReplyVerdict::Taken);
        EXPECT_EQ(host.requests.back(), next);
        EXPECT_TRUE(host.watchdogArmed);
        EXPECT_EQ(host.arms, ++arms);
    };
    answer(cmd::kPresetFlags, std::vector<uint8_t>(LUnitControl::kPresetCount, 0), cmd::kCurrentPreset);
    answer(cmd::kCurrentPreset, {3}, cmd::kReadPresetName);
    for (int n = 0; n + 1 < LUnitControl::kPresetCount; ++n) {
        std::vector<uint8_t> name(1 + layout::kPresetNameBytes, ' ');
        name[0] = static_cast<uint8_t>(n);
        answer(cmd::kReadPresetName, name, cmd::kReadPresetName);
    }
    std::vector<uint8_t> lastName(1 + layout::kPresetNameBytes, ' ');
    lastName[0] = LUnitControl::kPresetCount - 1;
    answer(cmd::kReadPresetName, lastName, cmd::kReadImageChunk);
    for (size_t chunk = 0; chunk + 1 < LUnitControl::kChunkCount; ++chunk) {
        std::vector<uint8_t> data(1 + LUnitControl::kChunkBytes, 0);
        data[0] = static_cast<uint8_t>(chunk);
        answer(cmd::kImageChunkReply, data, cmd::kReadImageChunk);
    }

    // The last chunk ends the chain: the watchdog stops, the meters poll, nothing more is awaited.
    std::vector<uint8_t> last(1 + LUnitControl::kChunkBytes, 0);
    last[0] = LUnitControl::kChunkCount - 1;
    EXPECT_EQ(Answer(chain, cmd::kImageChunkReply, last), ReplyVerdict::Taken);
    EXPECT_FALSE(host.watchdogArmed);
    EXPECT_FALSE(chain.IsActive());
    EXPECT_TRUE(host.imageRead);
    EXPECT_TRUE(host.levelPoll);
    EXPECT_EQ(host.requests.back(), cmd::kKeepAlive);
    EXPECT_EQ(host.state.unitImageShows, 1);
    EXPECT_EQ(Answer(chain, cmd::kImageChunkReply, last), ReplyVerdict::Ignored);
}

TEST(ReadChainAloneTest, ALockedProcessorStopsTheWatchdogUntilTheUnlockDialogCarriesTheReadOn) {
    FakeExchangeHost host;
    ReadChain chain(host);
    // As the conversation starts it once the identity is accepted.
    chain.SetActive(true);
    chain.ReadLockStatus();
    host.ArmChainWatchdog();

    std::vector<uint8_t> locked(6, 0);
    locked[5] = 1;
    ASSERT_EQ(Answer(chain, cmd::kLockStatus, locked), ReplyVerdict::Taken);
    // The user may take as long as they like: nothing watches the chain while the dialog is open.
    EXPECT_EQ(host.ackState, AckState::Locked);
    EXPECT_FALSE(host.watchdogArmed);
    EXPECT_FALSE(chain.IsActive());
    EXPECT_EQ(host.unlockPrompts, 1);

    // The unlock dialog asks for the preset flags itself: the chain runs, and is watched, again.
    chain.AwaitPresetFlags();
    EXPECT_EQ(host.ackState, AckState::Idle);
    EXPECT_TRUE(host.watchdogArmed);
    EXPECT_TRUE(chain.IsActive());
    EXPECT_EQ(Answer(chain, cmd::kPresetFlags, std::vector<uint8_t>(LUnitControl::kPresetCount, 0)),
              ReplyVerdict::Taken);
    EXPECT_EQ(host.requests.back(), cmd::kCurrentPreset);
}

// Frames of the chain's codes that the link judged to answer no request, in the middle of the
// image read: none ends the link, asks anything or arms the watchdog, whatever it carries; the
// awaited chunk, even marked so (a stray frame of its code came first and was taken as the
// answer), still drives the read to its end.
TEST(ReadChainAloneTest, RepliesThatAnswerNothingNeitherEndNorMoveTheRead) {
    FakeExchangeHost host;
    ReadChain chain(host);
    chain.ReadImage();
    const auto chunk = [](int number, size_t bytes) {
        std::vector<uint8_t> data(bytes, 0x11);
        data[0] = static_cast<uint8_t>(number);
        return data;
    };
    const size_t whole = 1 + LUnitControl::kChunkBytes;
    for (int n = 0; n < 5; ++n) {
        ASSERT_EQ(chain.OnReply(LCmd(MakeReplyFrame(1, cmd::kImageChunkReply, chunk(n, whole))), kAnswer),
                  ReplyVerdict::Taken);
    }
    const struct {
        const char* what;
        uint8_t code;
        std::vector<uint8_t> data;
    } rows[] = {
        {"the awaited chunk, oversized", cmd::kImageChunkReply, chunk(5, whole + 1)},
        {"the awaited chunk, cut short", cmd::kImageChunkReply, chunk(5, 4)},
        {"a chunk past the last", cmd::kImageChunkReply, chunk(LUnitControl::kChunkCount, whole)},
        {"another chunk", cmd::kImageChunkReply, chunk(7, whole)},
        {"a preset name cut short", cmd::kReadPresetName, {3, 'a'}},
        {"a preset name past the list", cmd::kReadPresetName, std::vector<uint8_t>(15, 30)},
        {"a lock status cut short", cmd::kLockStatus, {0, 0}},
        {"preset flags cut short", cmd::kPresetFlags, {0xFF}},
        {"an empty preset number", cmd::kCurrentPreset, {}},
    };
    const size_t asked = host.requests.size();
    const int arms = host.arms;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(chain.OnReply(LCmd(MakeReplyFrame(1, row.code, row.data)), kAnswersNothing),
                  ReplyVerdict::Ignored);
        EXPECT_EQ(host.requests.size(), asked);
        EXPECT_EQ(host.arms, arms);
        EXPECT_TRUE(chain.IsActive());
    }
    ASSERT_EQ(chain.OnReply(LCmd(MakeReplyFrame(1, cmd::kImageChunkReply, chunk(5, whole))), kAnswersNothing),
              ReplyVerdict::Taken);
    EXPECT_EQ(host.requests.size(), asked + 1);
    for (int n = 6; n < static_cast<int>(LUnitControl::kChunkCount); ++n) {
        ASSERT_EQ(chain.OnReply(LCmd(MakeReplyFrame(1, cmd::kImageChunkReply, chunk(n, whole))), kAnswer),
                  ReplyVerdict::Taken);
    }
    EXPECT_TRUE(host.imageRead);
    EXPECT_FALSE(chain.IsActive());
    EXPECT_FALSE(host.watchdogArmed);
}

} // namespace
