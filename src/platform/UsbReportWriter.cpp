/*
 * Holds the HID device and its output report length under one mutex and turns each frame into a
 * single fixed-size report. Hold and Drop swap the device; because Send keeps the mutex for the
 * whole write, Drop returns only after any write under way has ended.
 */
#include "platform/UsbReportWriter.h"

#include <algorithm>
#include <vector>

void UsbReportWriter::Hold(std::shared_ptr<HidDevice> device, size_t reportLength) {
    std::lock_guard lock(m_mutex);
    m_device = std::move(device);
    m_reportLength = reportLength;
}

std::shared_ptr<HidDevice> UsbReportWriter::Drop() {
    std::lock_guard lock(m_mutex);
    m_reportLength = 0;
    // Moving out leaves m_device empty, so later Sends fail.
    return std::move(m_device);
}

bool UsbReportWriter::HasDevice() const {
    std::lock_guard lock(m_mutex);
    return m_device != nullptr;
}

size_t UsbReportWriter::ReportLength() const {
    std::lock_guard lock(m_mutex);
    return m_reportLength;
}

bool UsbReportWriter::Open(LinkByteSink& /*sink*/) {
    return HasDevice();
}

bool UsbReportWriter::Send(std::span<const uint8_t> frame) {
    std::lock_guard lock(m_mutex);
    // Example with a report length of 64 and a 10-byte frame: a 65-byte report of the ID, the 10
    // bytes and 54 zeros.
    if (!m_device || frame.size() > m_reportLength) {
        return false;
    }
    // Sized by the device: a device with long reports gets all of its report, never more.
    std::vector<uint8_t> report(m_reportLength + 1, 0);
    report[0] = kReportId;
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    // Only a write of every byte, ID included, counts as sent.
    return m_device->Write(report) == static_cast<int>(report.size());
}
