/*
 * Tests the two transports that connect a SimProcessor to a client, a pseudo-terminal and a TCP
 * socket, and the narvo-sim command-line program built on them. The runner tests exchange raw
 * bytes through WriteAll and ReadFrame and compare replies against MakeReplyFrame. The program
 * tests start the executable with its stdout on a pipe and read the lines it prints before "ready"
 * to learn the pty path and the port. They then exchange frames, stop it with SIGTERM, and check
 * its exit status and the files it wrote.
 */
#include "SimTestClient.h"
#include "model/ByteIo.h"
#include "model/LCmd.h"
#include "support/SampleImage.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "support/SimReplyFrame.h"
#include "support/SimTcpRunner.h"
#include "support/WaitLimit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Declared so posix_spawn can pass the test's own environment to the child.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The request bytes for an identity query to the default device ID 1.
const BSTM kIdentity = CM_MCS_CMD(1, cmd::kIdentity).ToBytes();

// A descriptor that closes itself.
class Fd {
public:
    // -1 means no descriptor, so the destructor has nothing to close. Copying is deleted so each
    // descriptor is closed exactly once.
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int OpenPty(const std::string& path) {
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal. O_CLOEXEC keeps the
    // descriptor out of spawned programs.
    return open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

int ConnectTcp(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Nothing readable within `wait`.
bool Quiet(int fd, std::chrono::milliseconds wait) {
    pollfd p{fd, POLLIN, 0};
    // poll returns 0 only on a timeout, so both readable data and a poll error count as not quiet.
    return poll(&p, 1, static_cast<int>(wait.count())) == 0;
}

// The pty and the TCP runner must behave alike.
class RunnerTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The parameter picks the transport, and a failed Start aborts the test before its body
        // runs.
        if (std::string(GetParam()) == "pty") {
            m_pty = std::make_unique<SimPtyRunner>(m_sim);
            ASSERT_TRUE(m_pty->Start());
        } else {
            m_tcp = std::make_unique<SimTcpRunner>(m_sim);
            ASSERT_TRUE(m_tcp->Start()) << m_tcp->Error();
            ASSERT_NE(m_tcp->Port(), 0);
        }
    }
    // Returns -1 on failure, which each test checks before writing.
    int Connect() { return m_pty ? OpenPty(m_pty->SlavePath()) : ConnectTcp(m_tcp->Port()); }
    void Stop() {
        if (m_pty) {
            m_pty->Stop();
        } else {
            m_tcp->Stop();
        }
    }

    SimProcessor m_sim;
    // Members are destroyed in reverse order, so the runners are destroyed before m_sim.
    std::unique_ptr<SimPtyRunner> m_pty;
    std::unique_ptr<SimTcpRunner> m_tcp;
};

TEST_P(RunnerTest, AnswersARawClient) {
    Fd client(Connect());
    ASSERT_GE(client.get(), 0);
    ASSERT_TRUE(WriteAll(client.get(), kHello));
    EXPECT_EQ(ReadFrame(client.get(), kWaitLimit), MakeReplyFrame(1, cmd::kHello, {}));
    // Two requests in one write get two replies, in order.
    BSTM both = kIdentity;
    const BSTM gain = CM_MCS_GAIN(1, 0, 0x0310).ToBytes();
    both.insert(both.end(), gain.begin(), gain.end());
    ASSERT_TRUE(WriteAll(client.get(), both));
    const auto identity = ReadFrame(client.get(), kWaitLimit);
    ASSERT_TRUE(identity);
    EXPECT_EQ(LCmd(*identity).GetCommand(), cmd::kIdentity);
    // 0x0310 is a valid gain value, so the second request is simply acknowledged.
    EXPECT_EQ(ReadFrame(client.get(), kWaitLimit), MakeReplyFrame(1, cmd::kAck, {}));
    // All three requests are recorded in arrival order, including the two that came in one write.
    EXPECT_EQ(m_sim.ReceivedFrames(), (std::vector<BSTM>{kHello, kIdentity, gain}));
}

TEST_P(RunnerTest, HonoursSplitAndDelayedReplies) {
    Fd client(Connect());
    ASSERT_GE(client.get(), 0);
    SimFaults f;
    // The reply is delayed 150 ms and then written in 3 pieces, 20 ms apart.
    f.splitInto = 3;
    f.gap = 20ms;
    f.delay = 150ms;
    m_sim.SetFaults(f);
    ASSERT_TRUE(WriteAll(client.get(), kIdentity));
    // 50 ms lies well inside the 150 ms delay.
    EXPECT_TRUE(Quiet(client.get(), 50ms)) << "nothing before the delay";
    const auto reply = ReadFrame(client.get(), kWaitLimit);
    ASSERT_TRUE(reply);
    // The reply is read back whole from its pieces, and its data is the identity text, so it has
    // the same length.
    EXPECT_EQ(LCmd(*reply).GetData().size(), m_sim.Options().identity.size());
}

TEST_P(RunnerTest, StopsPromptlyWithAReplyPendingAndAClientAttached) {
    Fd client(Connect());
    ASSERT_GE(client.get(), 0);
    SimFaults f;
    f.delay = 60s;
    m_sim.SetFaults(f);
    ASSERT_TRUE(WriteAll(client.get(), kHello));
    // Waiting until the hello has been received makes Stop run while its reply is still pending.
    ASSERT_TRUE(m_sim.WaitForFrames(1, kWaitLimit));
    const auto start = Clock::now();
    Stop();
    EXPECT_LT(Clock::now() - start, 10s); // far below the pending reply's 60 s
}

// Each TEST_P runs twice, once with the pty transport and once with TCP.
INSTANTIATE_TEST_SUITE_P(Sim, RunnerTest, ::testing::Values("pty", "tcp"));

TEST(SimPtyRunner, ServesAClientThatReopensThePort) {
    SimProcessor sim;
    SimPtyRunner runner(sim);
    ASSERT_TRUE(runner.Start());
    for (int round = 0; round < 2; ++round) {
        // The Fd goes out of scope at the end of each round, so the second round reopens a slave
        // that was closed.
        Fd client(OpenPty(runner.SlavePath()));
        ASSERT_GE(client.get(), 0);
        ASSERT_TRUE(WriteAll(client.get(), kHello));
        EXPECT_EQ(ReadFrame(client.get(), kWaitLimit), MakeReplyFrame(1, cmd::kHello, {})) << round;
    }
    runner.Stop();
    EXPECT_FALSE(runner.IsRunning());
}

TEST(SimTcpRunner, ServesOneClientAfterAnotherAndCanDropOne) {
    SimProcessor sim;
    SimTcpRunner runner(sim);
    ASSERT_TRUE(runner.Start());
    {
        Fd first(ConnectTcp(runner.Port()));
        ASSERT_TRUE(WriteAll(first.get(), kHello));
        ASSERT_TRUE(ReadFrame(first.get(), kWaitLimit));
        runner.DropClient();
        EXPECT_FALSE(ReadFrame(first.get(), 5s)) << "the processor closed the connection";
    }
    Fd second(ConnectTcp(runner.Port()));
    ASSERT_TRUE(WriteAll(second.get(), kHello));
    EXPECT_TRUE(ReadFrame(second.get(), kWaitLimit));
    // Both accepted connections are counted, including the one that was dropped.
    EXPECT_EQ(runner.ClientCount(), 2);
}

TEST(SimTcpRunner, BindsOnlyNumericAddresses) {
    SimProcessor sim;
    SimTcpRunner byName(sim, "localhost", 0);
    // "localhost" is not a numeric address, so Start fails and leaves an error message.
    EXPECT_FALSE(byName.Start());
    EXPECT_FALSE(byName.Error().empty());
    SimTcpRunner loopback(sim, "127.0.0.2", 0);
    ASSERT_TRUE(loopback.Start()) << loopback.Error();
    EXPECT_EQ(ConnectTcp(loopback.Port()), -1) << "127.0.0.1 is not served";
}

// ---- the command-line front end ------------------------------------------------------------------

// Runs narvo-sim with stdout on a pipe; reads its lines until "ready".
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        int out[2];
        // If the pipe cannot be made, m_pid stays -1 and m_out stays null, so Started returns
        // false and LinesUntilReady returns no lines.
        if (pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the new descriptor, so the child keeps the pipe as its
        // stdout while both original pipe ends close at exec.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The executable path becomes argv[0]. The pointers from a.data() stay valid because args
        // outlives the posix_spawn call.
        args.insert(args.begin(), NARVO_SIM_EXE);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, NARVO_SIM_EXE, &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's copy of the write end lets fgets see end-of-file once the child
        // exits, so LinesUntilReady cannot hang on a child that never prints "ready".
        close(out[1]);
        m_out = fdopen(out[0], "r");
    }
    ~SimProcess() {
        if (m_pid > 0) {
            // Kills and reaps a child that Terminate did not already reap.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out != nullptr) {
            fclose(m_out);
        }
    }
    // Returns the lines printed before "ready", with newlines stripped and "ready" itself left
    // out. It also stops at end-of-file, and a line longer than 511 characters comes back in
    // pieces.
    std::vector<std::string> LinesUntilReady() {
        std::vector<std::string> lines;
        char buf[512];
        while (m_out != nullptr && std::fgets(buf, sizeof buf, m_out) != nullptr) {
            std::string line(buf);
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            if (line == "ready") {
                break;
            }
            lines.push_back(line);
        }
        return lines;
    }
    // Sends SIGTERM and returns the exit status, or -1 when it did not end within 30 s (a bound
    // for a failing run only: a busy machine may take its time).
    int Terminate() {
        // 3000 checks at 10 ms apart give the 30 s bound. A child killed by a signal reports 128
        // plus the signal number.
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 3000; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
};

TEST(NarvoSim, ServesTcpAndPtyAndLogsEveryFrame) {
    // A folder of this run's own: parallel runs must not share the log.
    std::string folder = ::testing::TempDir() + "narvo-sim.XXXXXX";
    // mkdtemp replaces the XXXXXX in place inside folder's own buffer.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string log = folder + "/frames.log";
    // The destructor also runs when an ASSERT returns early, so the log and the folder are removed
    // on failure too.
    struct Cleanup {
        std::string folder, log;
        ~Cleanup() {
            std::remove(log.c_str());
            ::rmdir(folder.c_str());
        }
    } cleanup{folder, log};
    SimProcess process({"--tcp", "127.0.0.1:0", "--pty", "--device-id", "3", "--identity", "Narvo V020 cli",
                        "--locked", "9208", "--preset-name", "2=Hall", "--log", log});
    ASSERT_TRUE(process.Started());
    const std::vector<std::string> lines = process.LinesUntilReady();
    ASSERT_EQ(lines.size(), 2u);
    // The pty line comes first and the TCP line second. rfind(prefix, 0) == 0 checks that the line
    // starts with the prefix.
    ASSERT_EQ(lines[0].rfind("pty ", 0), 0u) << lines[0];
    ASSERT_EQ(lines[1].rfind("tcp 127.0.0.1:", 0), 0u) << lines[1];
    const std::string ptyPath = lines[0].substr(4);
    // The port is whatever follows the last colon.
    const auto port = static_cast<uint16_t>(std::stoi(lines[1].substr(lines[1].rfind(':') + 1)));

    Fd tcp(ConnectTcp(port));
    ASSERT_GE(tcp.get(), 0);
    ASSERT_TRUE(WriteAll(tcp.get(), CM_MCS_CMD(3, cmd::kHello).ToBytes()));
    EXPECT_EQ(ReadFrame(tcp.get(), kWaitLimit), MakeReplyFrame(3, cmd::kHello, {}));
    ASSERT_TRUE(WriteAll(tcp.get(), CM_MCS_CMD(3, cmd::kLockStatus).ToBytes()));
    const auto lock = ReadFrame(tcp.get(), kWaitLimit);
    ASSERT_TRUE(lock);
    // --locked sets byte 5 of the lock status to 1.
    EXPECT_EQ(LCmd(*lock).GetData().at(5), 1);

    Fd pty(OpenPty(ptyPath));
    ASSERT_GE(pty.get(), 0);
    ASSERT_TRUE(WriteAll(pty.get(), CM_MCS_CMD(3, cmd::kReadPresetName, 1).ToBytes()));
    const auto name = ReadFrame(pty.get(), kWaitLimit);
    ASSERT_TRUE(name);
    // The name set with "2=Hall" is answered for query index 1, padded with spaces to 14 bytes.
    const BSTM expectedName = {1, 'H', 'a', 'l', 'l', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(LCmd(*name).GetData(), expectedName);

    EXPECT_EQ(process.Terminate(), 0);
    std::ifstream in(log);
    std::vector<std::string> logged;
    for (std::string line; std::getline(in, line);) {
        logged.push_back(line);
    }
    // The log holds one line per received request, in the order sent, written as upper-case hex
    // bytes separated by spaces.
    EXPECT_EQ(logged, (std::vector<std::string>{"10 02 00 03 01 10 10 03 13", "10 02 00 03 01 2C 10 03 2F",
                                                "10 02 00 03 02 29 01 10 03 28"}));
}

TEST(NarvoSim, AnswersEveryRequestTwiceWhenAsked) {
    // Each reply is written twice, starting 20 ms after the request, with 30 ms between the two
    // copies.
    SimProcess process({"--tcp", "127.0.0.1:0", "--answer-twice", "--delay", "20", "--twice-gap", "30"});
    ASSERT_TRUE(process.Started());
    const std::vector<std::string> lines = process.LinesUntilReady();
    ASSERT_EQ(lines.size(), 1u);
    const auto port = static_cast<uint16_t>(std::stoi(lines[0].substr(lines[0].rfind(':') + 1)));
    Fd tcp(ConnectTcp(port));
    ASSERT_GE(tcp.get(), 0);
    for (const uint8_t code : {cmd::kHello, cmd::kKeepAlive}) {
        ASSERT_TRUE(WriteAll(tcp.get(), CM_MCS_CMD(1, code).ToBytes()));
        // A hello is answered with a hello, and a keep-alive with an acknowledgement.
        const BSTM reply = MakeReplyFrame(1, code == cmd::kHello ? cmd::kHello : cmd::kAck, {});
        EXPECT_EQ(ReadFrame(tcp.get(), kWaitLimit), reply);
        EXPECT_EQ(ReadFrame(tcp.get(), kWaitLimit), reply) << "no copy of reply 0x" << std::hex << int{code};
    }
    EXPECT_EQ(process.Terminate(), 0);
}

// Exactly `count` bytes, or fewer when the wait limit passes first.
BSTM ReadBytes(int fd, size_t count) {
    BSTM bytes;
    const auto end = Clock::now() + kWaitLimit;
    while (bytes.size() < count && Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        uint8_t buf[64];
        const ssize_t n = read(fd, buf, std::min(sizeof buf, count - bytes.size()));
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            break;
        }
        bytes.insert(bytes.end(), buf, buf + std::max<ssize_t>(n, 0));
    }
    return bytes;
}

TEST(NarvoSim, WritesLineNoiseBehindEveryNthReplyAndTracesIt) {
    std::string folder = ::testing::TempDir() + "narvo-sim.XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string tracePath = folder + "/trace.txt";
    struct Cleanup {
        std::string folder, trace;
        ~Cleanup() {
            std::remove(trace.c_str());
            ::rmdir(folder.c_str());
        }
    } cleanup{folder, tracePath};
    // --noise-every 2 adds noise after every second reply.
    SimProcess process({"--tcp", "127.0.0.1:0", "--noise-every", "2", "--trace", tracePath});
    ASSERT_TRUE(process.Started());
    const std::vector<std::string> lines = process.LinesUntilReady();
    ASSERT_EQ(lines.size(), 1u);
    Fd tcp(ConnectTcp(static_cast<uint16_t>(std::stoi(lines[0].substr(lines[0].rfind(':') + 1)))));
    ASSERT_GE(tcp.get(), 0);

    const BSTM reply = MakeReplyFrame(1, cmd::kHello, {});
    // The noise is one 0x10 byte written after the reply.
    const BSTM noisy = [&] {
        BSTM bytes = reply;
        bytes.push_back(0x10);
        return bytes;
    }();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WriteAll(tcp.get(), kHello));
        // The noise is on the line before the next request goes out.
        ASSERT_EQ(ReadBytes(tcp.get(), n % 2 == 0 ? noisy.size() : reply.size()), n % 2 == 0 ? noisy : reply);
    }
    // No further noise or stray bytes may follow.
    EXPECT_TRUE(Quiet(tcp.get(), 50ms));
    EXPECT_EQ(process.Terminate(), 0);

    // Every write on a line of its own: the time, the mark and the bytes.
    std::ifstream in(tracePath);
    std::vector<std::string> traced;
    for (std::string line; std::getline(in, line);) {
        // The text before the first space is the time, and it is dropped.
        const size_t mark = line.find(' ');
        ASSERT_NE(mark, std::string::npos) << line;
        traced.push_back(line.substr(mark + 1));
    }
    // Formats bytes the way the trace writes them, such as "10 02".
    const auto hex = [](const BSTM& bytes) {
        std::string text;
        for (uint8_t b : bytes) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", b);
            text += (text.empty() ? "" : " ") + std::string(digits);
        }
        return text;
    };
    const std::string hello = "< " + hex(kHello);
    const std::string answer = "> " + hex(reply);
    // "<" marks received bytes and ">" marks written ones. The noise is traced as a write of its
    // own after the second and fourth replies.
    EXPECT_EQ(traced, (std::vector<std::string>{hello, answer, hello, answer, "> 10", hello, answer, hello,
                                                answer, "> 10"}));
}

TEST(NarvoSim, KeepsAFileHoldingItsCurrentImage) {
    std::string folder = ::testing::TempDir() + "narvo-sim.XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string start = folder + "/start.bin";
    const std::string dump = folder + "/now.bin";
    struct Cleanup {
        std::string folder, start, dump;
        ~Cleanup() {
            std::remove(start.c_str());
            std::remove(dump.c_str());
            ::rmdir(folder.c_str());
        }
    } cleanup{folder, start, dump};
    const auto readImage = [&] {
        std::ifstream in(dump, std::ios::binary);
        // Reads the whole dump file as raw bytes.
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The sample image is written to start.bin and loaded with --image.
    UnitImage expected = SampleImage();
    {
        std::ofstream out(start, std::ios::binary);
        out.write(reinterpret_cast<const char*>(expected.data()),
                  static_cast<std::streamsize>(expected.size()));
    }

    SimProcess process({"--tcp", "127.0.0.1:0", "--image", start, "--dump-image", dump});
    ASSERT_TRUE(process.Started());
    const std::vector<std::string> lines = process.LinesUntilReady();
    ASSERT_EQ(lines.size(), 1u);
    // Written before the simulator says it is ready.
    EXPECT_EQ(readImage(), std::vector<uint8_t>(expected.begin(), expected.end()));

    Fd tcp(ConnectTcp(static_cast<uint16_t>(std::stoi(lines[0].substr(lines[0].rfind(':') + 1)))));
    ASSERT_GE(tcp.get(), 0);
    ASSERT_TRUE(WriteAll(tcp.get(), CM_MCS_GAIN(1, 0, 0x0123).ToBytes()));
    // The file holds the change by the time the acknowledgement arrives: InA and, linked to it
    // in the sample image, InB.
    ASSERT_EQ(ReadFrame(tcp.get(), kWaitLimit), MakeReplyFrame(1, cmd::kAck, {}));
    // The sample image links InA and InB, so the gain changes in both.
    PutLe16(expected, layout::GainOffset(0), 0x0123);
    PutLe16(expected, layout::GainOffset(1), 0x0123);
    EXPECT_EQ(readImage(), std::vector<uint8_t>(expected.begin(), expected.end()));

    EXPECT_EQ(process.Terminate(), 0);
    // After the program ends, no dump.tmp file may remain next to the dump.
    EXPECT_EQ(::access((dump + ".tmp").c_str(), F_OK), -1);
}

TEST(NarvoSim, RefusesBadArguments) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--tcp", "127.0.0.1"}, {"--pty", "--device-id", "300"}, {"--pty", "--bogus"}}) {
        SimProcess process(args);
        ASSERT_TRUE(process.Started());
        // A rejected argument list prints nothing before exiting and ends with status 2.
        EXPECT_TRUE(process.LinesUntilReady().empty());
        EXPECT_EQ(process.Terminate(), 2);
    }
}

} // namespace
