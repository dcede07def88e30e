/*
 * Keeps all of the fake device's state behind one mutex, and every change that a wait depends on
 * signals one condition variable. Write, Read and the test's wait helpers all wake on that single
 * channel. Write records the report under the lock and then calls the responder after the lock is
 * released. Read sets a flag when it starts and clears it when it takes a report, and
 * WaitForReaderDone uses that flag to see that the reader has come back for more.
 */
#include "support/FakeHidDevice.h"

#include <algorithm>

int FakeHidDevice::Write(std::span<const uint8_t> report) {
    Responder responder;
    Report copy(report.begin(), report.end());
    {
        std::lock_guard lock(m_mutex);
        // An empty report fails in the same way as a closed device: it returns -1, nothing is
        // recorded and the responder is not called.
        if (m_closed || m_writeFailure || report.empty()) {
            return -1;
        }
        m_outputs.push_back(copy);
        // The responder is copied under the lock and called after the lock is released, because it
        // may call PushInputReport, which takes the same mutex.
        responder = m_responder;
        m_changed.notify_all();
    }
    if (responder) {
        responder(*this, copy);
    }
    return static_cast<int>(report.size());
}

int FakeHidDevice::Read(std::span<uint8_t> buffer, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // This is set on entry, before the wait, so WaitForReaderDone sees the reader return even if
    // this Read then times out with nothing to take.
    m_readSinceLastTaken = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [this] { return !m_inputs.empty() || m_closed || m_readFailure; });
    // Closed or failing takes precedence over queued input, so pending reports are not handed out
    // after Close.
    if (m_closed || m_readFailure) {
        return -1;
    }
    if (m_inputs.empty()) {
        return 0;
    }
    const Report report = std::move(m_inputs.front());
    m_inputs.pop_front();
    m_readSinceLastTaken = false;
    // A short buffer gets only the first bytes of the report and the rest are lost. For example, a
    // 64-byte report read into a 32-byte buffer returns 32.
    const size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

bool FakeHidDevice::WaitForReaderDone(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_inputs.empty() && m_readSinceLastTaken; });
}

void FakeHidDevice::Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

void FakeHidDevice::PushInputReport(Report data) {
    std::lock_guard lock(m_mutex);
    m_inputs.push_back(std::move(data));
    m_changed.notify_all();
}

void FakeHidDevice::SetResponder(Responder responder) {
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

void FakeHidDevice::SetReadFailure(bool fail) {
    std::lock_guard lock(m_mutex);
    m_readFailure = fail;
    m_changed.notify_all();
}

void FakeHidDevice::SetWriteFailure(bool fail) {
    std::lock_guard lock(m_mutex);
    m_writeFailure = fail;
}

std::vector<FakeHidDevice::Report> FakeHidDevice::OutputReports() const {
    std::lock_guard lock(m_mutex);
    return m_outputs;
}

bool FakeHidDevice::WaitForOutputReports(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_mutex);
    // The count is a total since construction, not the number of reports written after this call.
    return m_changed.wait_for(lock, limit, [&] { return m_outputs.size() >= count; });
}

bool FakeHidDevice::IsClosed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}
