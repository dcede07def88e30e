// Saving and opening preset files through the File menu's commands.
#include "PresetCommandsFixture.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "model/FailingFile.h"
#include "model/PresetFiles.h"
#include "model/RecordingHost.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>

using namespace std::chrono_literals;

namespace {

using PresetFileCommandsTest = PresetCommandsFixture;

const std::vector<uint8_t> kOldContent{'o', 'l', 'd'};

// The default image with other values in every channel, as a processor would hold them.
UnitImage EditedImage() {
    RecordingHost recorder;
    LUnitControl model(recorder);
    model.LoadDefaults();
    for (int ch = 0; ch < 8; ++ch) {
        model.SetGain(ch, static_cast<uint16_t>(200 + ch));
        model.SetDelay(ch, static_cast<uint16_t>(100 * ch));
    }
    UnitImage image = model.GetImage();
    const char name[] = "Loaded Setting";
    std::memcpy(image.data() + layout::kPresetName, name, layout::kPresetNameBytes);
    return image;
}

// --- saving ---

struct SaveCase {
    const char* chosen;  // the name given in the dialog, in the folder "a.b"
    const char* written; // the file that gets the content
    bool exists;         // `written` exists before the save
    bool confirm;        // the answer when the editor asks
    bool asked;          // whether it asks
    bool saved;
};

class PresetSaveTest : public PresetCommandsFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PresetSaveTest, WritesTheChosenNameWithTheEditorsExtension) {
    const SaveCase& c = GetParam();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a.b")));
    const std::string written = PathOf(std::string("a.b/") + c.written);
    if (c.exists) {
        WriteAll(written, kOldContent);
    }
    commandsHost.saveAnswer = PathOf(std::string("a.b/") + c.chosen);
    commandsHost.confirmAnswer = c.confirm;
    QDir::setCurrent(folder.path());

    files.SavePresetFile();

    EXPECT_EQ(commandsHost.saveDialogs, std::vector<SettingsFileKind>{SettingsFileKind::Preset});
    EXPECT_EQ(commandsHost.confirmQuestions,
              c.asked ? std::vector<std::string>{written} : std::vector<std::string>{});
    EXPECT_EQ(ReadAll(written), c.saved ? BuildPresetFile(host.model) : kOldContent);
    EXPECT_EQ(ReadAll(written).size(), c.saved ? 932u : kOldContent.size());
    // Nothing else is left in the folder, no temporary file either.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(PathOf("a.b"))) {
        ++entries;
    }
    EXPECT_EQ(entries, c.saved || c.exists ? 1u : 0u);
    EXPECT_TRUE(host.information.isEmpty());
    // The save leaves the current folder alone.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath());
}

INSTANTIATE_TEST_SUITE_P(
    Names, PresetSaveTest,
    ::testing::Values(SaveCase{"setup.prs", "setup.prs", false, true, false, true},
                      SaveCase{"setup.old.xyz", "setup.prs", false, true, false, true},
                      SaveCase{"setup", "setup.prs", false, true, false, true},
                      // The dialog asked about the name chosen in it; the editor asks about its own.
                      SaveCase{"setup.prs", "setup.prs", true, false, false, true},
                      SaveCase{"setup.old", "setup.prs", true, true, true, true},
                      SaveCase{"setup.old", "setup.prs", true, false, true, false}));

TEST_F(PresetFileCommandsTest, CancelledSaveWritesNothing) {
    commandsHost.saveAnswer.reset();
    files.SavePresetFile();
    EXPECT_EQ(commandsHost.saveDialogs.size(), 1u);
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(host.information.isEmpty());
}

TEST_F(PresetFileCommandsTest, ReadOnlyFileIsNotReplacedAndTheMessageSaysWhy) {
    const std::string path = PathOf("live.prs");
    WriteAll(path, kOldContent);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    commandsHost.saveAnswer = path;

    files.SavePresetFile();

    EXPECT_EQ(ReadAll(path), kOldContent);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"live.prs"});
    EXPECT_EQ(host.information, QStringList{QStringLiteral("SAVE ERROR: ") + QString::fromStdString(path) +
                                            QStringLiteral(" is read-only")});
}

// A save never puts a file in place of a pipe or a device node: refused, named, left alone.
TEST_F(PresetFileCommandsTest, SaveOntoANodeThatIsNotAFileIsRefusedAndNamesIt) {
    const std::string pipe = PathOf("pipe.prs");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", PathOf("null.prs"));
    const struct {
        std::string chosen;
        std::string named;
    } cases[] = {{pipe, pipe}, {PathOf("null.prs"), PathOf("null.prs")}}; // the name chosen, link or not
    for (const auto& c : cases) {
        host.information.clear();
        commandsHost.saveAnswer = c.chosen;
        files.SavePresetFile();
        EXPECT_EQ(host.information,
                  QStringList{QStringLiteral("SAVE ERROR: ") + QString::fromStdString(c.named) +
                              QStringLiteral(" is not a regular file")});
    }
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"null.prs", "pipe.prs"}));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(std::filesystem::read_symlink(PathOf("null.prs")), "/dev/null");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

class PresetSaveFailureTest : public PresetCommandsFixture,
                              public ::testing::WithParamInterface<FailingFile::Step> {};

TEST_P(PresetSaveFailureTest, KeepsTheFileThereAndSaysWhy) {
    const std::string path = PathOf("live.prs");
    WriteAll(path, kOldContent);
    FailingFile failing;
    failing.FailAt(GetParam(), 100);
    PresetFileCommands failingFiles(conversation, host.model, commandsHost, failing);
    commandsHost.saveAnswer = path;

    failingFiles.SavePresetFile();

    EXPECT_EQ(ReadAll(path), kOldContent);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"live.prs"});
    QString expected = QStringLiteral("SAVE ERROR: ") + QString::fromStdString(path) + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(ENOSPC));
    if (GetParam() == FailingFile::Step::Create) {
        expected += QStringLiteral("\nNo new file can be made in ") +
                    QString::fromStdString(folder.path().toStdString()) +
                    QStringLiteral(": nothing was written.");
    }
    EXPECT_EQ(host.information, QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(Steps, PresetSaveFailureTest,
                         ::testing::Values(FailingFile::Step::Create, FailingFile::Step::SetMode,
                                           FailingFile::Step::Write, FailingFile::Step::Sync,
                                           FailingFile::Step::Close, FailingFile::Step::Rename));

// --- opening ---

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> (*content)(); // null: no file at all
};

std::vector<uint8_t> ShortFile() {
    std::vector<uint8_t> file = PresetFileOf(EditedImage());
    file.pop_back();
    return file;
}
std::vector<uint8_t> LongFile() {
    std::vector<uint8_t> file = PresetFileOf(EditedImage());
    file.push_back(0);
    return file;
}
std::vector<uint8_t> OtherIdentity() {
    std::vector<uint8_t> file = PresetFileOf(EditedImage());
    file[12] = '1'; // "****NarvoV120***"
    return file;
}

class PresetOpenRefusedTest : public PresetCommandsFixture,
                              public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PresetOpenRefusedTest, SaysOpenFileErrorAndChangesNothing) {
    ConnectAndSettle();
    const std::string path = PathOf("setting.prs");
    if (GetParam().content != nullptr) {
        WriteAll(path, GetParam().content());
    }
    commandsHost.openAnswer = path;
    const UnitImage before = host.model.GetImage();
    const int shows = host.unitImageShows;
    sim.ClearReceived();

    files.OpenCommand();
    ASSERT_TRUE(WaitNextPoll()); // anything the refused file asked would have come first

    // The message names the file.
    EXPECT_EQ(host.information,
              QStringList{QStringLiteral("Open File Error !!\n") + QString::fromStdString(path)});
    EXPECT_EQ(commandsHost.peqViewResets, 1); // before the file is looked at
    EXPECT_EQ(commandsHost.uiUpdatingWrites, (std::vector<int>{1, 0}));
    EXPECT_EQ(commandsHost.panelRepaints, 1);
    EXPECT_EQ(host.model.GetImage(), before);
    EXPECT_EQ(host.unitImageShows, shows);
    EXPECT_EQ(conversation.GetCloseOnLevelReply(), 0);
    EXPECT_FALSE(host.process.IsShowPending());
    EXPECT_TRUE(RequestsWithout(cmd::kLevels).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PresetOpenRefusedTest,
                         ::testing::Values(RefusedCase{"Missing", nullptr},
                                           RefusedCase{"Bytes931", ShortFile},
                                           RefusedCase{"Bytes933", LongFile},
                                           RefusedCase{"OtherIdentity", OtherIdentity}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetFileCommandsTest, CancelledOpenDoesNothing) {
    commandsHost.openAnswer.reset();
    files.OpenPresetFile();
    EXPECT_EQ(commandsHost.peqViewResets, 0);
    EXPECT_TRUE(host.information.isEmpty());
}

TEST_F(PresetFileCommandsTest, OpenWithoutALinkLoadsAndShowsTheFile) {
    UnitImage current = host.model.GetImage();
    current[916] = 1; // test-signal mode, which a preset file does not carry
    host.model.SetGeqBypassMask(0x0003);
    current = host.model.GetImage();
    const UnitImage edited = EditedImage();
    const std::string path = PathOf("setting.prs");
    WriteAll(path, PresetFileOf(edited));
    commandsHost.openAnswer = path;

    files.OpenCommand();

    const UnitImage& now = host.model.GetImage();
    EXPECT_TRUE(std::equal(now.begin() + 2, now.begin() + 916, edited.begin() + 2));
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + 2, current.begin()));
    EXPECT_TRUE(std::equal(now.begin() + 916, now.end(), current.begin() + 916));
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(commandsHost.uiUpdatingWrites, (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(commandsHost.panelRepaints, 1);
    EXPECT_TRUE(host.information.isEmpty());
    // Left for the first level reply of the next connection.
    EXPECT_EQ(conversation.GetCloseOnLevelReply(), Conversation::kCloseOnLevelReply);
    EXPECT_FALSE(host.process.IsShowPending());
}

TEST_F(PresetFileCommandsTest, SavedFileOpensToTheSameSetting) {
    const std::string path = PathOf("round.prs");
    const UnitImage edited = EditedImage();
    WriteAll(path, PresetFileOf(edited));
    commandsHost.openAnswer = path;
    files.OpenPresetFile();
    commandsHost.saveAnswer = PathOf("again.prs");
    files.SavePresetFile();
    EXPECT_EQ(ReadAll(PathOf("again.prs")), ReadAll(path));
}

class PresetOpenLinkedTest : public PresetCommandsFixture, public ::testing::WithParamInterface<bool> {};

// While linked every parameter goes to the processor, and the progress window stays until the
// processor has answered them all. With the level poll off the editor asks for the levels itself.
TEST_P(PresetOpenLinkedTest, SendsEveryParameterAndClosesTheProgressAfterThem) {
    const bool pollRunning = GetParam();
    ConnectAndSettle();
    if (!pollRunning) {
        conversation.StopLevelPoll();
        ASSERT_TRUE(WaitLinkIdle()); // a level request already under way
    }
    const std::vector<uint8_t> file = PresetFileOf(EditedImage());
    const std::string path = PathOf("setting.prs");
    WriteAll(path, file);
    commandsHost.openAnswer = path;
    sim.ClearReceived();

    files.OpenCommand();
    EXPECT_TRUE(host.process.IsShowPending());
    ASSERT_TRUE(WaitLinked([this] { return conversation.GetCloseOnLevelReply() == 0; }, "the load's end"));
    ASSERT_TRUE(WaitProgressClosed());
    // The keep-alive sent as the window closed, and anything after it.
    ASSERT_TRUE(pollRunning ? WaitNextPoll() : WaitLinkIdle());

    const std::vector<Request> expected = RequestsOfLoading(file);
    std::vector<Request> got = RequestsWithout(cmd::kLevels);
    std::erase(got, Request{cmd::kKeepAlive, {}});
    EXPECT_EQ(got, expected);
    EXPECT_EQ(CountRequests(cmd::kKeepAlive), 1u); // sent as the window closed
    EXPECT_EQ(conversation.IsLevelPollRunning(), pollRunning);
    EXPECT_TRUE(conversation.IsOnline());
    if (!pollRunning) {
        // One level request, behind the last parameter; its reply ended the load.
        const std::vector<Request> all = Requests();
        ASSERT_EQ(all.size(), expected.size() + 2);
        EXPECT_EQ(all[all.size() - 2], (Request{cmd::kLevels, {}}));
        EXPECT_EQ(all.back(), (Request{cmd::kKeepAlive, {}}));
    }
}

// --- a slow processor ---

// Short waits, so that the file takes far longer than the processor may stay silent: the link's
// time-out with its resend, plus the watchdog's margin.
ConversationTimings SlowFileTimings() {
    ConversationTimings t = ConversationFixture::LongTimings();
    t.onlineOtherMs = 1000;
    t.chainWatchdogMs = 1000;
    return t;
}

// Each of the file's requests takes the processor this long: the file, with its level request,
// takes more than three times as long as the processor may stay silent.
constexpr auto kSlowAnswer = 40ms;

// The processor behind the link, answering every write before the write returns, after a pause:
// the link never waits for an answer, however slow the machine, and the only watch left is the
// exchange's. The processor keeps its own time, which moves only by the pauses it takes to
// answer: on that clock the exchange's watchdog sees the processor's pace, never the machine's,
// and the pauses between the answers keep it well short of its limit.
class AnsweringTransport final : public LinkTransport {
public:
    using Clock = std::chrono::steady_clock;

    explicit AnsweringTransport(SimProcessor& sim) : m_sim(sim) {}

    bool Open(LinkByteSink& sink) override {
        std::lock_guard lock(m_mutex);
        m_sink = &sink;
        return true;
    }
    bool Send(std::span<const uint8_t> frame) override {
        const auto pause = std::chrono::milliseconds(m_pauseMs.load());
        std::this_thread::sleep_for(pause);
        // Before the answer is on its way, so that whoever takes it already sees the time it took.
        m_answerTime += std::chrono::duration_cast<Clock::duration>(pause).count();
        BSTM reply;
        m_sim.Receive(frame, [&reply](const SimWrite& w) {
            reply.insert(reply.end(), w.bytes.begin(), w.bytes.end());
        });
        std::lock_guard lock(m_mutex);
        if (m_sink != nullptr) {
            m_sink->Feed(reply, LinkByteSink::Clock::now());
        }
        return true;
    }
    void Detach() override {
        std::lock_guard lock(m_mutex);
        m_sink = nullptr;
    }
    void Close() override {}

    void SetPause(std::chrono::milliseconds pause) { m_pauseMs = static_cast<int>(pause.count()); }
    // The processor's own time: read on any thread, moved on the link's worker.
    Clock::time_point AnswerTime() const { return m_start + Clock::duration(m_answerTime.load()); }

private:
    SimProcessor& m_sim;
    std::mutex m_mutex;
    LinkByteSink* m_sink = nullptr;
    std::atomic<int> m_pauseMs{0};
    const Clock::time_point m_start = Clock::now();
    std::atomic<Clock::rep> m_answerTime{0};
};

class AnsweredLink final : public Link {
public:
    AnsweredLink(LinkOwner& owner, std::shared_ptr<AnsweringTransport> transport)
        : Link(owner, std::move(transport), link_profile::kSerial, 1) {}
};

struct SlowFileCase {
    const char* name;
    PlainReply reply; // what the processor answers to each value command
};

void PrintTo(const SlowFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SlowFileTest : public PresetCommandsFixture, public ::testing::WithParamInterface<SlowFileCase> {};

TEST_P(SlowFileTest, EveryCommandOfTheFileReachesASlowProcessorThatAnswersEach) {
    const auto transport = std::make_shared<AnsweringTransport>(sim);
    const ConversationTimings& connecting = conversation.Timings();
    conversation.ConnectOver(std::make_unique<AnsweredLink>(conversation, transport),
                             connecting.helloSerialMs, connecting.helloSerialRetries);
    ASSERT_TRUE(WaitSettled());
    conversation.StopLevelPoll();
    ASSERT_TRUE(WaitLinkIdle());
    const ConversationTimings t = SlowFileTimings();
    conversation.SetTimings(t);
    conversation.SetLinkTimeout(t.onlineOtherMs);
    sim.SetPlainReply(GetParam().reply);
    transport->SetPause(kSlowAnswer);
    // The watchdog's timer still runs on real time, which the pauses make longer than the
    // processor's: it fires during the file, and finds the processor silent for no more than
    // its time between two answers.
    conversation.SetWatchdogClock([transport] { return transport->AnswerTime(); });
    const std::vector<uint8_t> file = PresetFileOf(EditedImage());
    const std::string path = PathOf("slow.prs");
    WriteAll(path, file);
    commandsHost.openAnswer = path;
    sim.ClearReceived();
    const auto started = transport->AnswerTime();

    files.OpenCommand();
    ASSERT_TRUE(WaitLinked([this] { return conversation.GetCloseOnLevelReply() == 0; }, "the load's end"));
    ASSERT_EQ(host.linkBrokenCount, 0);
    const auto took = transport->AnswerTime() - started;
    EXPECT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitLinkIdle()); // the keep-alive that closed the window

    // The whole file, then the level request behind it and the keep-alive that closed the window.
    std::vector<Request> expected = RequestsOfLoading(file);
    ASSERT_EQ(expected.size(), 229u);
    expected.push_back({cmd::kLevels, {}});
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_TRUE(SameRequests(Requests(), expected));
    // The processor took longer than it may stay silent, many times over: only its answers kept
    // the load going.
    EXPECT_GT(took, 3 * std::chrono::milliseconds(t.onlineOtherMs * static_cast<uint32_t>(t.retries + 1) +
                                                  t.chainWatchdogMs));
    // Each answer moved the bar on.
    EXPECT_EQ(host.process.GetProgressBar()->maximum(), 229);
    EXPECT_EQ(host.process.GetProgressBar()->value(), 229);
    EXPECT_EQ(host.process.GetStatusText(), "Load preset now , please wait...");
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_TRUE(conversation.HasLink());
    EXPECT_TRUE(host.information.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replies, SlowFileTest,
                         ::testing::Values(SlowFileCase{"Acknowledge", PlainReply::Ack},
                                           SlowFileCase{"Echo", PlainReply::Echo},
                                           SlowFileCase{"Data", PlainReply::Data}),
                         [](const auto& info) { return std::string(info.param.name); });

// The link's wait for an equaliser command, the one request the processor leaves unanswered;
// every other wait is the fixture's, longer than the test waits for the lost link.
constexpr uint32_t kUnansweredWaitMs = 300;

TEST_F(PresetFileCommandsTest, AProcessorThatFallsSilentMidFileIsReportedLostWithThePartItHolds) {
    ConnectHooked(Transport::Serial, [](const LinkWrite& w) {
        WriteAction action;
        if (w.request.GetCommand() == cmd::kPeq) {
            action.waitMs = kUnansweredWaitMs;
        }
        return action;
    });
    ASSERT_TRUE(WaitSettled());
    conversation.StopLevelPoll();
    ASSERT_TRUE(WaitLinkIdle());
    // The equaliser commands come last in the file: the processor takes the rest, then nothing.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.silent = true;
        f.onlyCommand = cmd::kPeq;
    }));
    const std::vector<uint8_t> file = PresetFileOf(EditedImage());
    const std::string path = PathOf("cut.prs");
    WriteAll(path, file);
    commandsHost.openAnswer = path;
    sim.ClearReceived();

    files.OpenCommand();
    // Any other way of losing the link takes longer than this wait: the stall watch's margin and
    // every other time-out are at least the wait limit.
    ASSERT_TRUE(WaitUntil([this] { return host.linkBrokenCount > 0; }, kWaitLimitMs)) << Situation();
    const auto lost = Clock::now();
    const std::vector<Clock::time_point> writes = WritesOf(cmd::kPeq);
    const int retries = conversation.Timings().retries;
    // The first one, resent: the link's wait for each write.
    ASSERT_EQ(writes.size(), static_cast<size_t>(retries + 1)) << "equaliser commands written";
    EXPECT_EQ(CountRequests(cmd::kPeq), static_cast<size_t>(retries + 1));
    EXPECT_GE(lost - writes.front(),
              std::chrono::milliseconds(kUnansweredWaitMs * static_cast<uint32_t>(retries + 1)));

    EXPECT_EQ(
        host.information,
        QStringList{
            "The link was lost part-way through the preset file: the processor holds only part of it."});
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsFileLoading());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_EQ(host.connectWindowShows, 1);
}

INSTANTIATE_TEST_SUITE_P(LevelPoll, PresetOpenLinkedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Running" : "Off"; });

} // namespace
