/*
 * Carries link frames over a shared HID device: Send writes each frame as one output report, and
 * the thread that Open starts reads in short slices and feeds each report's frame to the sink
 * until Detach sets the stop flag and joins it.
 */
#include "HidLinkPort.h"

#include "model/LCmd.h"

#include <algorithm>
#include <system_error>
#include <vector>

HidLinkPort::HidLinkPort(std::shared_ptr<HidDevice> device, size_t reportLength)
    : m_device(std::move(device)), m_reportLength(reportLength) {}

HidLinkPort::~HidLinkPort() {
    Close();
}

bool HidLinkPort::Open(LinkByteSink& sink) {
    if (m_reader.joinable() || !m_device) {
        return false;
    }
    m_sink = &sink;
    m_stop = false;
    try {
        m_reader = std::thread(&HidLinkPort::ReadLoop, this);
    } catch (const std::system_error&) {
        m_sink = nullptr;
        return false;
    }
    return true;
}

void HidLinkPort::ReadLoop() {
    std::vector<uint8_t> report(std::max<size_t>(m_reportLength, frame::kMaxSize));
    while (!m_stop) {
        const int n = m_device->Read(report, kReadSliceMs);
        if (n < 0) {
            // The thread then ends but stays joinable, so Open returns false until Detach joins
            // it.
            return; // a failed device shows as silence: the link resends, then reports it
        }
        if (n == 0) {
            continue;
        }
        // One report carries one frame; what follows it is filler.
        size_t taken = static_cast<size_t>(n);
        if (taken > frame::kLenOffset) {
            // With LEN 10 and the 8 bytes of overhead the header names, 18 bytes of a 64-byte
            // report reach the sink.
            taken = std::min(taken, report[frame::kLenOffset] + frame::kOverhead);
        }
        m_sink->Feed(std::span<const uint8_t>(report.data(), taken));
    }
}

bool HidLinkPort::Send(std::span<const uint8_t> frame) {
    if (frame.size() > m_reportLength) {
        return false;
    }
    // One byte more than the report length, for the ID in front: a 10-byte frame on 64-byte
    // reports goes out as 65 bytes.
    std::vector<uint8_t> report(m_reportLength + 1, 0);
    report[0] = kReportId;
    std::copy(frame.begin(), frame.end(), report.begin() + 1);
    return m_device->Write(report) == static_cast<int>(report.size());
}

void HidLinkPort::Detach() {
    if (m_reader.joinable()) {
        m_stop = true;
        m_reader.join();
    }
    m_sink = nullptr;
}

void HidLinkPort::Close() {
    Detach();
}
