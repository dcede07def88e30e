// The link's own cost: one request/reply round trip over a pseudo-terminal with a peer that
// answers at once, and submitting a burst of value requests to a busy link.
#include "BenchSupport.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/ReplyFramer.h"
#include "platform/SerialPort.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The processor: answers every request on the pty's master side at once.
class EchoPeer {
public:
    explicit EchoPeer(int master) : m_master(master) {
        if (::pipe2(m_wake, O_CLOEXEC) != 0) {
            m_wake[0] = m_wake[1] = -1;
        }
        m_thread = std::thread([this] { Run(); });
    }
    ~EchoPeer() {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &stop, 1);
        m_thread.join();
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

private:
    void Run() {
        ReplyFramer framer(frame::kLenOffset + 1);
        uint8_t buffer[256];
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) >= 0 && fds[1].revents == 0) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (framer.Push(buffer[i])) {
                    const BSTM reply = LCmd(0, framer.Frame()[5]).ToBytes();
                    [[maybe_unused]] const ssize_t w = ::write(m_master, reply.data(), reply.size());
                }
            }
        }
    }

    int m_master;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};

void BM_RoundTripOverPty(benchmark::State& state) {
    RawPty pty;
    if (!pty.Open()) {
        state.SkipWithError("openpty failed");
        return;
    }
    ReplyWaiter owner;
    std::vector<double> micros;
    {
        EchoPeer peer(pty.Master());
        LCommProc link(owner, std::make_shared<SerialPort>(::ttyname(pty.Slave())), 1);
        if (!link.Open()) {
            state.SkipWithError("serial link did not open");
            return;
        }
        link.SetTimeout(5000);
        const BSTM request = CM_MCS_GAIN(1, 0, 280).ToBytes();
        for (auto _ : state) {
            const auto start = BenchClock::now();
            link.Submit(request, false);
            owner.WaitForReply();
            link.ReplyHandled();
            micros.push_back(MicrosSince(start));
        }
        link.Close();
    }
    SetLatencyCounters(state, micros);
}
BENCHMARK(BM_RoundTripOverPty)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same exchange without the link: the pseudo-terminal and the peer alone. The link's own
// cost is the difference to BM_RoundTripOverPty.
void BM_PtyEchoBaseline(benchmark::State& state) {
    RawPty pty;
    if (!pty.Open()) {
        state.SkipWithError("openpty failed");
        return;
    }
    const int slave = pty.Slave();
    std::vector<double> micros;
    {
        EchoPeer peer(pty.Master());
        const BSTM request = CM_MCS_GAIN(1, 0, 280).ToBytes();
        const size_t replySize = LCmd(0, cmd::kGain).ToBytes().size();
        uint8_t buffer[64];
        for (auto _ : state) {
            const auto start = BenchClock::now();
            [[maybe_unused]] const ssize_t w = ::write(slave, request.data(), request.size());
            size_t got = 0;
            while (got < replySize) {
                const ssize_t n = ::read(slave, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                got += static_cast<size_t>(n);
            }
            micros.push_back(MicrosSince(start));
        }
        // Wakes the peer for its stop.
        [[maybe_unused]] const ssize_t w = ::write(slave, request.data(), 1);
    }
    SetLatencyCounters(state, micros);
}
BENCHMARK(BM_PtyEchoBaseline)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A transport that swallows every frame: the first request is never answered, so the link stays
// busy and every further request goes to the queue.
class SilentTransport final : public LinkTransport {
public:
    bool Open(LinkByteSink&) override { return true; }
    bool Send(std::span<const uint8_t>) override { return true; }
    void Detach() override {}
    void Close() override {}
};

void BM_SubmitBurstToBusyLink(benchmark::State& state) {
    constexpr size_t kBurst = 10000;
    ReplyWaiter owner;
    LNetProc link(owner, std::make_shared<SilentTransport>(), 1);
    link.SetTimeout(600000);
    link.Open();
    link.Submit(CM_MCS_GAIN(1, 0, 0).ToBytes(), false);
    // A slider dragged over its whole range, and back.
    std::vector<BSTM> frames;
    for (size_t i = 0; i < kBurst; ++i) {
        frames.push_back(CM_MCS_GAIN(1, 0, static_cast<uint16_t>(i % 401)).ToBytes());
    }
    size_t largestQueue = 0;
    double nanos = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        for (const BSTM& f : frames) {
            link.Submit(f, false);
        }
        nanos += std::chrono::duration<double, std::nano>(BenchClock::now() - start).count();
        largestQueue = std::max(largestQueue, link.QueuedCount());
    }
    state.counters["ns_per_request"] = nanos / (static_cast<double>(state.iterations()) * kBurst);
    state.counters["queue_length"] = static_cast<double>(largestQueue);
    link.Close();
}
BENCHMARK(BM_SubmitBurstToBusyLink)->Unit(benchmark::kMillisecond);

} // namespace
