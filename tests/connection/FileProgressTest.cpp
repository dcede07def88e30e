// The progress of a preset file sent while linked counts the file's own commands and nothing else
// the link numbers beside them.
#include "PresetCommandsFixture.h"

#include <algorithm>

#include <QProgressBar>

namespace {

using namespace std::chrono_literals;

using FileProgressTest = PresetCommandsFixture;

// The link's own keep-alive goes out on an idle line, numbered by the link like any request. One
// taken just before the file's first command (its answer still to come as the file begins) is no
// command of the file: the range counts the file's commands, and the bar moves on only as the
// processor answers them.
TEST_F(FileProgressTest, AKeepAliveTakenAsTheFileBeginsIsNoCommandOfIt) {
    ConversationTimings t = TestTimings();
    t.keepAliveIntervalMs = 150;
    conversation.SetTimings(t);
    ConnectAndSettle();
    conversation.StopLevelPoll(); // the link's keep-alive stands aside while the poll runs
    ASSERT_TRUE(WaitLinkIdle());
    // The keep-alive's answer comes well after the file's commands have been handed to the link.
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.onlyCommand = cmd::kKeepAlive;
        f.delay = 800ms;
    }));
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
    ASSERT_TRUE(WaitUntil([this] { return CountRequests(cmd::kKeepAlive) >= 1; }));
    files.OpenCommand();
    ASSERT_TRUE(WaitUntil([this] { return conversation.GetCloseOnLevelReply() == 0; }));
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
