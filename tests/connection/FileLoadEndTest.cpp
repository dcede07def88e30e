// The end of a preset file's load over a link whose every reply the test hands over itself: the
// load ends only with the level reply to a poll sent after the file's last command, whatever poll
// was under way when the file was opened, and a link lost before then says what the processor
// holds. The acknowledge of a store that follows moves it on only as its own.
#include "PresetCommandsFixture.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// The device side of the link: every frame the editor writes waits here until the test takes it.
class HandTransport final : public LinkTransport {
public:
    bool Open(LinkByteSink& sink) override {
        std::lock_guard lock(m_mutex);
        m_sink = &sink;
        return true;
    }
    bool Send(std::span<const uint8_t> frame) override {
        std::lock_guard lock(m_mutex);
        m_written.emplace_back(frame.begin(), frame.end());
        return true;
    }
    void Detach() override {
        std::lock_guard lock(m_mutex);
        m_sink = nullptr;
    }
    void Close() override {}

    std::optional<BSTM> Take() {
        std::lock_guard lock(m_mutex);
        if (m_written.empty()) {
            return std::nullopt;
        }
        BSTM frame = std::move(m_written.front());
        m_written.pop_front();
        return frame;
    }
    void Reply(const BSTM& bytes) {
        std::lock_guard lock(m_mutex);
        if (m_sink != nullptr) {
            m_sink->Feed(bytes);
        }
    }

private:
    std::mutex m_mutex;
    LinkByteSink* m_sink = nullptr;
    std::deque<BSTM> m_written;
};

class HandLink final : public Link {
public:
    HandLink(LinkOwner& owner, std::shared_ptr<HandTransport> transport)
        : Link(owner, std::move(transport), link_profile::kSerial, 1) {}
};

enum class PollAtOpen { InFlight, Queued, None };
// Where the processor falls silent: before file command n (0 to 228), after all of them but
// before the level reply, or never.
constexpr int kAfterFile = 229;
constexpr int kNever = -1;

struct FileEndCase {
    PollAtOpen poll;
    int silentAt;
};

std::string CaseName(const FileEndCase& c) {
    const char* poll = c.poll == PollAtOpen::InFlight ? "PollInFlight"
                       : c.poll == PollAtOpen::Queued ? "PollQueued"
                                                      : "NoPoll";
    const std::string at = c.silentAt == kNever       ? "NeverLost"
                           : c.silentAt == kAfterFile ? "LostBeforeLevelReply"
                                                      : "LostAtCommand" + std::to_string(c.silentAt);
    return std::string(poll) + at;
}

class FileLoadEndTest : public PresetCommandsFixture, public ::testing::WithParamInterface<FileEndCase> {
protected:
    FileLoadEndTest() {
        ConversationTimings t = TestTimings();
        t.onlineOtherMs = 300;
        t.chainWatchdogMs = 300;
        conversation.SetTimings(t);
    }

    bool IsFileCommand(uint8_t code) const {
        return code != cmd::kLevels && code != cmd::kKeepAlive && code != cmd::kHello &&
               code != cmd::kIdentity;
    }

    // Answers what the editor writes, as the simulated processor would, until `done` holds; a
    // level poll is held back while `holdPoll` is set, and nothing is answered once `silent`.
    bool Serve(const std::function<bool()>& done, int ms = kWaitLimitMs) {
        return WaitUntil(
            [&] {
                while (std::optional<BSTM> frame = transport->Take()) {
                    const uint8_t code = LCmd(*frame).GetCommand();
                    if (code == cmd::kLevels && holdPoll && !heldPoll) {
                        heldPoll = frame;
                        continue;
                    }
                    if (fileOpen && IsFileCommand(code)) {
                        if (fileCommands == GetParam().silentAt) {
                            silent = true;
                        }
                        if (!silent) {
                            ++fileCommands;
                        }
                    }
                    if (fileOpen && code == cmd::kLevels && fileCommands == kAfterFile &&
                        GetParam().silentAt == kAfterFile) {
                        silent = true;
                    }
                    if (!silent) {
                        Answer(*frame);
                    }
                }
                return done();
            },
            ms);
    }

    void Answer(const BSTM& frame) {
        sim.Receive(frame, [this](const SimWrite& write) { transport->Reply(write.bytes); });
    }

    std::shared_ptr<HandTransport> transport = std::make_shared<HandTransport>();
    bool holdPoll = false;
    std::optional<BSTM> heldPoll;
    bool fileOpen = false;
    bool silent = false;
    int fileCommands = 0;
};

TEST_P(FileLoadEndTest, EndsOnlyWithTheLevelReplyAfterTheFile) {
    const FileEndCase c = GetParam();
    conversation.ConnectOver(std::make_unique<HandLink>(conversation, transport), 1000, 0);
    ASSERT_TRUE(Serve([this] { return conversation.IsLevelPollRunning(); }));
    const std::string path = PathOf("load.prs");
    WriteAll(path, BuildPresetFile(host.model));
    commandsHost.openAnswer = path;

    if (c.poll == PollAtOpen::None) {
        conversation.StopLevelPoll();
        ASSERT_TRUE(Serve([this] { return !conversation.OpenLink()->IsBusy(); }));
    } else {
        holdPoll = true;
        ASSERT_TRUE(Serve([this] { return heldPoll.has_value(); }));
        if (c.poll == PollAtOpen::Queued) {
            conversation.tmInLevelDetTimer();
        }
    }
    fileOpen = true;
    files.OpenCommand();
    ASSERT_TRUE(conversation.IsFileLoading());
    if (heldPoll) {
        // The earlier poll is answered only now, behind the file (and, queued, the next one).
        holdPoll = false;
        Answer(*heldPoll);
    }

    if (c.silentAt == kNever) {
        ASSERT_TRUE(Serve([this] { return conversation.GetCloseOnLevelReply() == 0; }));
        EXPECT_EQ(fileCommands, 229);
        EXPECT_FALSE(conversation.IsFileLoading());
        EXPECT_TRUE(host.information.isEmpty());
        EXPECT_TRUE(conversation.IsOnline());
        return;
    }
    ASSERT_TRUE(Serve([this] { return host.linkBrokenCount > 0; }, kWaitLimitMs));
    // Nothing ended the load before the link was lost.
    EXPECT_EQ(fileCommands, std::min(c.silentAt, 229));
    const char* expected =
        c.silentAt == kAfterFile
            ? "The link was lost after the processor had taken the whole preset file; only its confirmation "
              "was missing."
            : "The link was lost part-way through the preset file: the processor holds only part of it.";
    EXPECT_EQ(host.information, QStringList{expected});
    EXPECT_FALSE(conversation.IsFileLoading());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_EQ(host.connectWindowShows, 1);
}

std::vector<FileEndCase> FileEndCases() {
    std::vector<FileEndCase> cases;
    for (PollAtOpen poll : {PollAtOpen::InFlight, PollAtOpen::Queued, PollAtOpen::None}) {
        for (int at : {0, 59, 228, kAfterFile, kNever}) {
            cases.push_back({poll, at});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Polls, FileLoadEndTest, ::testing::ValuesIn(FileEndCases()),
                         [](const auto& info) { return CaseName(info.param); });

using StoreAfterFileTest = PresetCommandsFixture;

// A processor that acknowledges the file's value commands with 0x01 instead of echoing them: a
// store chosen behind the file moves on only with the acknowledge of its own name request.
TEST_F(StoreAfterFileTest, ValueAcknowledgesDoNotMoveAStoreOn) {
    ConnectAndSettle();
    sim.SetPlainReply(PlainReply::Ack);
    const std::string path = PathOf("acked.prs");
    WriteAll(path, BuildPresetFile(host.model));
    commandsHost.openAnswer = path;
    sim.ClearReceived();

    files.OpenCommand();
    PresetNameBytes name;
    name.fill('n');
    presets.StorePreset(5, name);
    // The store leaves its name step only once the processor has the name (the file's own name
    // command comes first).
    bool movedEarly = false;
    ASSERT_TRUE(WaitUntil([&] {
        movedEarly = movedEarly || (conversation.GetAckState() != AckState::StoreName &&
                                    CountRequests(cmd::kPresetName) < 2);
        return conversation.GetAckState() == AckState::Idle && CountRequests(cmd::kStore) > 0;
    }));
    EXPECT_FALSE(movedEarly);
    ASSERT_TRUE(WaitNextPoll()); // a second store would have come first

    const std::vector<Request> got = RequestsWithout(cmd::kLevels);
    // The file begins with a name of its own; the store's is the last.
    std::ptrdiff_t nameAt = -1;
    std::ptrdiff_t storeAt = -1;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].code == cmd::kPresetName) {
            nameAt = static_cast<std::ptrdiff_t>(i);
        }
        if (got[i].code == cmd::kStore && storeAt < 0) {
            storeAt = static_cast<std::ptrdiff_t>(i);
        }
    }
    // Every command of the file first, then the name, and the store only after it.
    EXPECT_EQ(nameAt, 229);
    ASSERT_GT(storeAt, nameAt);
    EXPECT_EQ(CountRequests(cmd::kStore), 1u);
    EXPECT_EQ(got[static_cast<size_t>(storeAt)], (Request{cmd::kStore, {6}}));
    EXPECT_TRUE(conversation.IsOnline());
}

} // namespace
