#pragma once

#include "platform/HidDevice.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

// An in-process HID device: it records the output reports written to it and hands out the input
// reports a test pushes. A responder, called on the writing thread for every output report, plays
// the device's side (it may push input reports).
class FakeHidDevice final : public HidDevice {
public:
    using Report = std::vector<uint8_t>;
    using Responder = std::function<void(FakeHidDevice& device, const Report& outputReport)>;

    int Write(std::span<const uint8_t> report) override;
    int Read(std::span<uint8_t> buffer, int timeoutMs) override;
    void Close() override;

    // An input report as hidapi hands it over: data bytes only, no report ID.
    void PushInputReport(Report data);
    void SetResponder(Responder responder);
    // A failing device: reads return -1 / writes return -1.
    void SetReadFailure(bool fail);
    void SetWriteFailure(bool fail);

    std::vector<Report> OutputReports() const;
    bool WaitForOutputReports(size_t count, std::chrono::milliseconds limit) const;
    // Waits until every input report was taken and the reader has come back for more: whatever
    // it did with the last one is done.
    bool WaitForReaderDone(std::chrono::milliseconds limit) const;
    bool IsClosed() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Report> m_inputs;
    std::vector<Report> m_outputs;
    Responder m_responder;
    bool m_readFailure = false;
    bool m_writeFailure = false;
    bool m_closed = false;
    bool m_readSinceLastTaken = false;
};
