/*
 * Keeps, under one mutex, every block and failure a transport reports, and lets a test thread copy
 * them out or block until enough bytes or a failure has arrived.
 */
#include "RecordingSink.h"

void RecordingSink::Feed(std::span<const uint8_t> bytes, Clock::time_point arrivedAt) {
    std::lock_guard lock(m_mutex);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    // One size and one arrival time per Feed call keep m_blocks and m_arrivals in step, and the
    // sizes add up to m_bytes.size().
    m_blocks.push_back(bytes.size());
    m_arrivals.push_back(arrivedAt);
    // Wakes every waiter so WaitForBytes and WaitForFailure check their conditions again.
    m_changed.notify_all();
}

void RecordingSink::TransportFailed() {
    std::lock_guard lock(m_mutex);
    ++m_failures;
    m_changed.notify_all();
}

std::vector<uint8_t> RecordingSink::Bytes() const {
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::vector<size_t> RecordingSink::BlockSizes() const {
    std::lock_guard lock(m_mutex);
    return m_blocks;
}

std::vector<RecordingSink::Clock::time_point> RecordingSink::ArrivalTimes() const {
    std::lock_guard lock(m_mutex);
    return m_arrivals;
}

int RecordingSink::Failures() const {
    std::lock_guard lock(m_mutex);
    return m_failures;
}

bool RecordingSink::WaitForBytes(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    // The predicate is checked before any wait, so a count already reached returns true at once;
    // false means the limit passed first.
    return m_changed.wait_for(lock, limit, [&] { return m_bytes.size() >= count; });
}

bool RecordingSink::WaitForFailure(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_failures > 0; });
}
