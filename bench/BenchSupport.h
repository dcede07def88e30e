#pragma once

#include "link/LinkOwner.h"
#include "platform/HidBackend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

using BenchClock = std::chrono::steady_clock;

double SecondsSince(BenchClock::time_point start);
double MicrosSince(BenchClock::time_point start);

// Sorts one time per iteration, in microseconds, into the median_us and p90_us counters.
void SetLatencyCounters(benchmark::State& state, std::vector<double>& micros);

// Receives replies as the main window would: the link's worker posts, the benchmark's thread
// waits for them.
class ReplyWaiter final : public LinkOwner {
public:
    void PostLinkReply(LinkReply reply) override;
    void PostLinkEvent(LinkEvent) override {}
    void TraceLink(LinkTraceRecord) override {}
    void WaitForReply();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_replies = 0;
};

// No USB devices: the benchmarks reach the processor over a pseudo-terminal.
class NoHid final : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
};

// A pseudo-terminal pair, the slave side raw as the link's serial port sets it; both sides are
// closed with the pair.
class RawPty {
public:
    RawPty() = default;
    ~RawPty();
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    bool Open();
    int Master() const { return m_master; }
    int Slave() const { return m_slave; }

private:
    int m_master = -1;
    int m_slave = -1;
};
