/*
 * Runs one reading thread per Start; the thread holds its own copy of the device pointer and both
 * handlers and calls Read in 20 ms slices until Stop sets the flag and joins it.
 */
#include "platform/HidReportReader.h"

#include <algorithm>
#include <system_error>
#include <vector>

HidReportReader::~HidReportReader() {
    Stop();
}

bool HidReportReader::Start(std::shared_ptr<HidDevice> device, ReportHandler onReport,
                            FailureHandler onFailure) {
    // A reader that ended on a failure is still joinable, so Start returns false until Stop has
    // joined it.
    if (!device || m_thread.joinable()) {
        return false;
    }
    m_stop = false;
    try {
        m_thread = std::thread(&HidReportReader::ReadLoop, this, std::move(device), std::move(onReport),
                               std::move(onFailure));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void HidReportReader::Stop() {
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
}

void HidReportReader::ReadLoop(std::shared_ptr<HidDevice> device, ReportHandler onReport,
                               FailureHandler onFailure) {
    std::vector<uint8_t> buffer(kReadBufferBytes);
    while (!m_stop) {
        const int n = device->Read(buffer, kReadSliceMs);
        // Taken as soon as Read returns, before any handler runs.
        const Clock::time_point readAt = Clock::now();
        if (n < 0) {
            if (onFailure) {
                onFailure();
            }
            return;
        }
        if (n == 0) {
            continue;
        }
        // Exactly the bytes the report holds: nothing past its end is ever looked at.
        const size_t length = std::min(static_cast<size_t>(n), buffer.size());
        // Either handler may be empty; reports are then read and dropped.
        if (onReport) {
            onReport(std::span<const uint8_t>(buffer.data(), length), readAt);
        }
    }
}
