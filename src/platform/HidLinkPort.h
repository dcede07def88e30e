#pragma once

#include "HidDevice.h"
#include "link/LinkTransport.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

// The USB link's side of a HID device: every frame goes out as one output report (report ID 0,
// the frame, zero filler up to the report length), and a reader thread hands each input report's
// frame (its first LEN + 8 bytes) to the link. The device itself stays with whoever opened it.
class HidLinkPort final : public LinkTransport {
public:
    static constexpr size_t kDefaultReportLength = 64;
    static constexpr uint8_t kReportId = 0;
    // How long one read waits, so Close is noticed soon.
    static constexpr int kReadSliceMs = 20;

    explicit HidLinkPort(std::shared_ptr<HidDevice> device, size_t reportLength = kDefaultReportLength);
    ~HidLinkPort() override;
    HidLinkPort(const HidLinkPort&) = delete;
    HidLinkPort& operator=(const HidLinkPort&) = delete;

    bool Open(LinkByteSink& sink) override;
    // False for a frame longer than the report, or when the device refuses the report.
    bool Send(std::span<const uint8_t> frame) override;
    // Stops the reader thread.
    void Detach() override;
    void Close() override;

private:
    void ReadLoop();

    const std::shared_ptr<HidDevice> m_device;
    const size_t m_reportLength;
    LinkByteSink* m_sink = nullptr;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
};
