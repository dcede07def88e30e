#pragma once

#include "link/LinkTransport.h"
#include "platform/HidDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

// The write side of the processor's HID device, shared by the USB device controller and every USB
// link it serves: each frame goes out as one output report (report ID 0, the frame, zero filler up
// to the device's output report length). Received reports reach the link through the controller
// on the user-interface thread, so the link's sink stays unused here.
class UsbReportWriter final : public LinkTransport {
public:
    static constexpr uint8_t kReportId = 0;

    // The device now held, with the length of its output reports (without the ID byte).
    void Hold(std::shared_ptr<HidDevice> device, size_t reportLength);
    // Gives the held device up; once it returns no write to it is in progress.
    std::shared_ptr<HidDevice> Drop();
    bool HasDevice() const;
    size_t ReportLength() const;

    // LinkTransport. Open succeeds only while a device is held.
    bool Open(LinkByteSink& sink) override;
    // Any thread. False without a device (nothing is written), for a frame longer than the
    // report, or when the device refuses the report.
    bool Send(std::span<const uint8_t> frame) override;
    void Detach() override {}
    void Close() override {}

private:
    mutable std::mutex m_mutex; // held while writing, so Drop waits for a write under way
    std::shared_ptr<HidDevice> m_device;
    size_t m_reportLength = 0;
};
