/*
 * A LinkByteSink for tests that keeps what a transport delivers; Feed and the wait calls may run
 * on different threads.
 */
#pragma once

#include "link/LinkByteSink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// Collects what a transport delivers.
class RecordingSink final : public LinkByteSink {
public:
    void Feed(std::span<const uint8_t> bytes, Clock::time_point arrivedAt) override;
    void TransportFailed() override;

    std::vector<uint8_t> Bytes() const;
    std::vector<size_t> BlockSizes() const;
    // When each block arrived, as the transport said.
    std::vector<Clock::time_point> ArrivalTimes() const;
    int Failures() const;
    bool WaitForBytes(size_t count, std::chrono::milliseconds limit) const;
    bool WaitForFailure(std::chrono::milliseconds limit) const;

private:
    // Mutable so the const readers and waiters can lock and wait.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<uint8_t> m_bytes;
    // Block sizes in arrival order; the same index in m_arrivals gives when that block came.
    std::vector<size_t> m_blocks;
    std::vector<Clock::time_point> m_arrivals;
    int m_failures = 0;
};
