// The progress of a preset file sent while linked counts the file's own commands and nothing else
// the link numbers beside them.
#include "PresetCommandsFixture.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <QProgressBar>

namespace {

using FileProgressTest = PresetCommandsFixture;

// How soon the link's own keep-alive comes on an idle line, while the test waits for it.
constexpr uint32_t kKeepAliveEveryMs = 150;

// The link's own keep-alive goes out on an idle line, numbered by the link like any request. One
// taken just before the file's first command (its answer still to come as the file begins) is no
// command of the file: the range counts the file's commands, and the bar moves on only as the
// processor answers them.
TEST_F(FileProgressTest, AKeepAliveTakenAsTheFileBeginsIsNoCommandOfIt) {
    // The link's first keep-alive once armed reaches the processor only when the test lets it go,
    // once the file's commands are with the link; the link waits for its answer (and for theirs
    // behind it) as long as for any request of the fixture's.
    const auto armed = std::make_shared<std::atomic<bool>>(false);
    ConnectHooked(Transport::Serial, [armed](const LinkWrite& w) {
        WriteAction action;
        if (w.request.GetCommand() == cmd::kKeepAlive && armed->exchange(false)) {
            action.waitMs = LongTimings().exchangeMs;
            action.holdBack = true;
        }
        return action;
    });
    ASSERT_TRUE(WaitSettled());
    conversation.StopLevelPoll(); // the link's keep-alive stands aside while the poll runs
    ASSERT_TRUE(WaitLinkIdle());
    const std::vector<uint8_t> file = PresetFileOf(MarkedImage(3));
    WriteAll(PathOf("beside.prs"), file);
    commandsHost.openAnswer = PathOf("beside.prs");
    const size_t fileCommands = RequestsOfLoading(file).size();

    // Each position the bar takes, with the file's commands the processor had got by then.
    struct Step {
        int position;
        size_t received;
    };
    std::vector<Step> steps;
    const QObject listening; // the connection ends with the test's body
    QObject::connect(host.process.GetProgressBar(), &QProgressBar::valueChanged, &listening,
                     [&](int position) {
                         const std::vector<Request> got = RequestsWithout(cmd::kKeepAlive);
                         steps.push_back({position, got.size()});
                     });

    sim.ClearReceived();
    *armed = true;
    // The link's keep-alive comes soon only until it has come.
    conversation.OpenLink()->SetKeepAliveInterval(kKeepAliveEveryMs);
    ASSERT_TRUE(WaitLinked([this] { return Hooked()->HoldsBack(); }, "the link's own keep-alive"));
    conversation.OpenLink()->SetKeepAliveInterval(LongTimings().keepAliveIntervalMs);
    files.OpenCommand();
    Hooked()->ReleaseHeld();
    ASSERT_TRUE(WaitLinked([this] { return conversation.GetCloseOnLevelReply() == 0; }, "the load's end"));
    ASSERT_TRUE(WaitProgressClosed());
    ASSERT_TRUE(WaitLinkIdle());

    // The keep-alive went out before the file, and the file went whole.
    const std::vector<Request> all = Requests();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), (Request{cmd::kKeepAlive, {}}));
    std::vector<Request> sent = RequestsWithout(cmd::kKeepAlive);
    std::erase(sent, Request{cmd::kLevels, {}});
    EXPECT_EQ(sent, RequestsOfLoading(file));

    EXPECT_EQ(host.process.GetProgressBar()->maximum(), static_cast<int>(fileCommands));
    EXPECT_EQ(host.process.GetProgressBar()->value(), static_cast<int>(fileCommands));
    ASSERT_FALSE(steps.empty());
    // The level request behind the file is no command of it.
    const auto ahead = std::find_if(steps.begin(), steps.end(), [&](const Step& step) {
        return static_cast<size_t>(step.position) > std::min(step.received, fileCommands);
    });
    EXPECT_TRUE(ahead == steps.end())
        << "the bar stood at " << ahead->position << " when the processor had got " << ahead->received
        << " of the file's commands";
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.linkBrokenCount, 0);
}

} // namespace
