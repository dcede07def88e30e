/*
 * Timing helpers, latency counters and the doubles the benchmarks share. ReplyWaiter counts
 * replies that the link's worker posts, and the benchmark thread takes them one wait at a time.
 * NoHid offers no devices. RawPty opens a pseudo-terminal pair and sets its slave raw.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

double MicrosSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

void SetLatencyCounters(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    // The counters are indices into the sorted times: with 10 samples the median is micros[5] and
    // p90 is micros[9]. An empty vector sets neither counter.
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    }
}

void ReplyWaiter::PostLinkReply(LinkReply) {
    std::lock_guard lock(m_mutex);
    ++m_replies;
    m_changed.notify_one();
}

void ReplyWaiter::WaitForReply() {
    std::unique_lock lock(m_mutex);
    // A counter rather than a flag means a reply posted before the wait began still releases it,
    // and each reply releases exactly one wait.
    m_changed.wait(lock, [this] { return m_replies > 0; });
    --m_replies;
}

std::vector<HidDeviceInfo> NoHid::Enumerate(uint16_t, uint16_t) {
    return {};
}

std::unique_ptr<HidDevice> NoHid::Open(const std::string&) {
    return nullptr;
}

RawPty::~RawPty() {
    for (int fd : {m_slave, m_master}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool RawPty::Open() {
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        // Both are reset so the destructor closes nothing after a failure.
        m_master = m_slave = -1;
        return false;
    }
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    return true;
}
