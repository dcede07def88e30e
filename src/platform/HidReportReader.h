#pragma once

#include "platform/HidDevice.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>

// Reads a HID device's input reports on a thread of its own and hands each one, whole, to a
// handler on that thread, with the time it was read. A failed read ends the thread after one call of the
// failure handler. The device stays with whoever opened it: stopping the reader never closes it.
class HidReportReader {
public:
    using Clock = std::chrono::steady_clock;
    using ReportHandler = std::function<void(std::span<const uint8_t> report, Clock::time_point readAt)>;
    using FailureHandler = std::function<void()>;

    // How long one read waits, so Stop is noticed soon.
    static constexpr int kReadSliceMs = 20;
    // Room for the longest input report a HID device can send at full speed and more.
    static constexpr size_t kReadBufferBytes = 1024;

    HidReportReader() = default;
    ~HidReportReader();
    HidReportReader(const HidReportReader&) = delete;
    HidReportReader& operator=(const HidReportReader&) = delete;

    // False without a device, while a reader runs, or when no thread can be started.
    bool Start(std::shared_ptr<HidDevice> device, ReportHandler onReport, FailureHandler onFailure);
    // Ends the thread and waits for it; once it returns no handler runs any more.
    void Stop();
    bool IsStarted() const { return m_thread.joinable(); }

private:
    void ReadLoop(std::shared_ptr<HidDevice> device, ReportHandler onReport, FailureHandler onFailure);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
