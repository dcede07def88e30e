// The end of a preset file's load over a link whose every reply the test hands over itself: the
// load ends only with the level reply to a poll sent after the file's last command, whatever poll
// was under way when the file was opened, and a link lost before then says what the processor
// holds. The acknowledge of a store that follows moves it on only as its own.
#include "PresetCommandsFixture.h"
#include "link/Link.h"
#include "link/LinkEngine.h"
#include "link/LinkProfile.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

using namespace std::chrono_literals;

enum class PollAtOpen { InFlight, Queued, None };
// Where the processor falls silent: before file command n (0 to 228), after all of them but
// before the level reply, or never.
constexpr int kAfterFile = 229;
constexpr int kNever = -1;
// The link's wait once the processor has fallen silent; every wait before it is the fixture's
// long one, so the test, answering in the processor's place, may be as slow as the machine makes it.
constexpr uint32_t kSilentWaitMs = 300;

bool IsFileCommand(uint8_t code) {
    return code != cmd::kLevels && code != cmd::kKeepAlive && code != cmd::kHello && code != cmd::kIdentity;
}

// The device side of the link: every frame the editor writes waits here until the test takes it.
// Where the processor falls silent is decided as the frame is written: from that write on the link
// waits only briefly, and nothing written is answered.
class HandTransport final : public LinkTransport {
public:
    struct Written {
        BSTM frame;
        bool silent = false;
    };

    explicit HandTransport(int silentAt) : m_silentAt(silentAt) {}

    bool Open(LinkByteSink& sink) override {
        std::lock_guard lock(m_mutex);
        m_sink = &sink;
        // The sink a link hands its transport is its engine, which outlives every write.
        m_engine = dynamic_cast<LinkEngine*>(&sink);
        return true;
    }
    bool Send(std::span<const uint8_t> frame) override {
        std::lock_guard lock(m_mutex);
        const uint8_t code = LCmd(BSTM(frame.begin(), frame.end())).GetCommand();
        if (m_fileOpen && IsFileCommand(code)) {
            if (m_fileCommands == m_silentAt) {
                m_silent = true;
            }
            if (!m_silent) {
                ++m_fileCommands;
            }
        }
        if (m_fileOpen && code == cmd::kLevels && m_fileCommands == kAfterFile && m_silentAt == kAfterFile) {
            m_silent = true;
        }
        if (m_silent && m_engine != nullptr) {
            m_engine->SetTimeout(kSilentWaitMs); // before the write: the wait counts from its end
        }
        m_written.push_back({BSTM(frame.begin(), frame.end()), m_silent});
        return true;
    }
    void Detach() override {
        std::lock_guard lock(m_mutex);
        m_sink = nullptr;
    }
    void Close() override {}

    // From now on the link's writes count as the file's.
    void OpenFile() {
        std::lock_guard lock(m_mutex);
        m_fileOpen = true;
    }
    int FileCommands() const {
        std::lock_guard lock(m_mutex);
        return m_fileCommands;
    }
    std::optional<Written> Take() {
        std::lock_guard lock(m_mutex);
        if (m_written.empty()) {
            return std::nullopt;
        }
        Written written = std::move(m_written.front());
        m_written.pop_front();
        return written;
    }
    void Reply(const BSTM& bytes) {
        std::lock_guard lock(m_mutex);
        if (m_sink != nullptr) {
            m_sink->Feed(bytes, LinkByteSink::Clock::now());
        }
    }

private:
    const int m_silentAt;
    mutable std::mutex m_mutex;
    LinkByteSink* m_sink = nullptr;
    LinkEngine* m_engine = nullptr;
    std::deque<Written> m_written;
    bool m_fileOpen = false;
    bool m_silent = false;
    int m_fileCommands = 0;
};

class HandLink final : public Link {
public:
    HandLink(LinkOwner& owner, std::shared_ptr<HandTransport> transport)
        : Link(owner, std::move(transport), link_profile::kSerial, 1) {}
};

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
    // Answers what the editor writes, as the simulated processor would, until `done` holds; a
    // level poll is held back while `holdPoll` is set, and nothing written after the processor
    // fell silent is answered. Unless `untilLost`, it fails at once when the link is given up.
    ::testing::AssertionResult Serve(const std::function<bool()>& done, const char* what,
                                     bool untilLost = false) {
        const auto serve = [&] {
            while (std::optional<HandTransport::Written> written = transport->Take()) {
                const uint8_t code = LCmd(written->frame).GetCommand();
                if (code == cmd::kLevels && holdPoll && !heldPoll) {
                    heldPoll = written->frame;
                    continue;
                }
                if (!written->silent) {
                    Answer(written->frame);
                }
            }
            return done();
        };
        return untilLost
                   ? (WaitUntil(serve) ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure()
                                             << what << ": not within the wait limit (" << Situation() << ")")
                   : WaitLinked(serve, what);
    }

    void Answer(const BSTM& frame) {
        sim.Receive(frame, [this](const SimWrite& write) { transport->Reply(write.bytes); });
    }

    std::shared_ptr<HandTransport> transport = std::make_shared<HandTransport>(GetParam().silentAt);
    bool holdPoll = false;
    std::optional<BSTM> heldPoll;
};

TEST_P(FileLoadEndTest, EndsOnlyWithTheLevelReplyAfterTheFile) {
    const FileEndCase c = GetParam();
    const ConversationTimings& t = conversation.Timings();
    conversation.ConnectOver(std::make_unique<HandLink>(conversation, transport), t.helloSerialMs,
                             t.helloSerialRetries);
    ASSERT_TRUE(Serve([this] { return conversation.IsLevelPollRunning(); }, "the level poll"));
    const std::string path = PathOf("load.prs");
    WriteAll(path, BuildPresetFile(host.model));
    commandsHost.openAnswer = path;

    if (c.poll == PollAtOpen::None) {
        conversation.StopLevelPoll();
        ASSERT_TRUE(Serve(
            [this] {
                const Link* link = conversation.OpenLink();
                return link != nullptr && !link->IsBusy();
            },
            "the idle link"));
    } else {
        holdPoll = true;
        ASSERT_TRUE(Serve([this] { return heldPoll.has_value(); }, "a level poll"));
        if (c.poll == PollAtOpen::Queued) {
            conversation.tmInLevelDetTimer();
        }
    }
    transport->OpenFile();
    files.OpenCommand();
    ASSERT_TRUE(conversation.IsFileLoading());
    if (heldPoll) {
        // The earlier poll is answered only now, behind the file (and, queued, the next one).
        holdPoll = false;
        Answer(*heldPoll);
    }

    if (c.silentAt == kNever) {
        ASSERT_TRUE(Serve([this] { return conversation.GetCloseOnLevelReply() == 0; }, "the load's end"));
        EXPECT_EQ(transport->FileCommands(), 229);
        EXPECT_FALSE(conversation.IsFileLoading());
        EXPECT_TRUE(host.information.isEmpty());
        EXPECT_TRUE(conversation.IsOnline());
        return;
    }
    ASSERT_TRUE(Serve([this] { return host.linkBrokenCount > 0; }, "the lost link", true));
    // Nothing ended the load before the link was lost.
    EXPECT_EQ(transport->FileCommands(), std::min(c.silentAt, 229));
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
    ASSERT_TRUE(WaitLinked(
        [&] {
            movedEarly = movedEarly || (conversation.GetAckState() != AckState::StoreName &&
                                        CountRequests(cmd::kPresetName) < 2);
            return conversation.GetAckState() == AckState::Idle && CountRequests(cmd::kStore) > 0;
        },
        "the store's end"));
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
