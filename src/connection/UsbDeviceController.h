#pragma once

#include "platform/HidBackend.h"
#include "platform/HidReportReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

class UsbReportWriter;

// The USB device controller: finds the processor among the HID devices by vendor and product ID,
// holds one of them, reads its input reports on a thread of its own (HidReportReader) and hands
// each, whole, to the user-interface thread; the frame in it is hid_report::FrameInReport's to
// find. Frames go out through the shared UsbReportWriter. A device that fails to read, or that a
// look at the device list no longer finds, is unplugged: it is released and the unplug handler runs.
//
// The handlers run on the user-interface thread, never while a reader waits for them.
class UsbDeviceController : public QObject {
    Q_OBJECT

public:
    using LengthProbe = std::function<std::optional<size_t>(const std::string& path)>;
    // `readAt`: when the reader read the report, not when the handler got it.
    using ReportHandler = HidReportReader::ReportHandler;
    using Handler = std::function<void()>;

    // Output report length of a device whose descriptor tells nothing.
    static constexpr size_t kDefaultReportLength = 64;

    explicit UsbDeviceController(std::shared_ptr<HidBackend> backend, QObject* parent = nullptr);
    ~UsbDeviceController() override;
    UsbDeviceController(const UsbDeviceController&) = delete;
    UsbDeviceController& operator=(const UsbDeviceController&) = delete;

    // How the output report length of a device is learnt; the default reads a hidraw device's
    // report descriptor.
    void SetReportLengthProbe(LengthProbe probe) { m_probe = std::move(probe); }
    void SetOnDeviceHeld(Handler handler) { m_onHeld = std::move(handler); }
    void SetOnInputReport(ReportHandler handler) { m_onReport = std::move(handler); }
    void SetOnUnplug(Handler handler) { m_onUnplug = std::move(handler); }

    // Looks for the processor: a held device that is still present is kept; otherwise the last
    // matching device that opens is held and its reader starts. True when a device is held.
    bool Enumerate();
    // Gives the held device up (its reader ends first); nothing when none is held.
    void Release();
    bool HasDevice() const;
    size_t OutputReportLength() const;
    // The write side, shared with the USB links.
    std::shared_ptr<UsbReportWriter> Writer() const { return m_writer; }

    // Looks at the device list every intervalMs: finds a processor plugged in, notices one that
    // is gone. 0 stops it.
    void StartMonitor(int intervalMs);
    // One look at the device list, as the monitor takes it.
    void CheckDevices();

private:
    void Hold(std::unique_ptr<HidDevice> device, const std::string& path);
    void OnReport(uint64_t holdId, const std::vector<uint8_t>& report,
                  HidReportReader::Clock::time_point readAt);
    void OnReadFailed(uint64_t holdId);
    void Unplugged();

    std::shared_ptr<HidBackend> m_backend;
    std::shared_ptr<UsbReportWriter> m_writer;
    LengthProbe m_probe;
    Handler m_onHeld;
    ReportHandler m_onReport;
    Handler m_onUnplug;
    std::string m_heldPath;
    uint64_t m_holdId = 0; // reports of an earlier hold are dropped
    HidReportReader m_reader;
    QTimer m_monitor;
};
