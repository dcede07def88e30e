/*
 * Holds at most one HID device with the processor's vendor and product ID and passes its input
 * reports to the handlers on this object's thread. Enumerate keeps a held device while its path is
 * still listed, otherwise unplugs it and holds the last matching device that opens. Hold learns
 * the output report length, gives the device to the shared writer and starts the reader, whose
 * callbacks queue each report or failure onto this object's thread tagged with the current hold
 * id. Release and each new hold change that id, so anything queued for an earlier device is
 * dropped. The monitor timer repeats Enumerate through CheckDevices.
 */
#include "connection/UsbDeviceController.h"

#include "platform/HidReportLength.h"
#include "platform/UsbReportWriter.h"

#include <algorithm>

UsbDeviceController::UsbDeviceController(std::shared_ptr<HidBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_writer(std::make_shared<UsbReportWriter>()),
      m_probe(&hid_report::ProbeHidrawOutputLength) {
    connect(&m_monitor, &QTimer::timeout, this, &UsbDeviceController::CheckDevices);
}

UsbDeviceController::~UsbDeviceController() {
    // The monitor is stopped first so no device check runs while the object is torn down.
    m_monitor.stop();
    // No handler may run from here on.
    m_onHeld = nullptr;
    m_onReport = nullptr;
    m_onUnplug = nullptr;
    Release();
}

bool UsbDeviceController::HasDevice() const {
    return m_writer->HasDevice();
}

size_t UsbDeviceController::OutputReportLength() const {
    return m_writer->ReportLength();
}

bool UsbDeviceController::Enumerate() {
    if (!m_backend) {
        return false;
    }
    const std::vector<HidDeviceInfo> found = m_backend->Enumerate(hid::kNarvoVendorId, hid::kNarvoProductId);
    // A held device is matched by path alone; while it is listed nothing else is opened.
    if (HasDevice()) {
        const bool present = std::any_of(found.begin(), found.end(), [this](const HidDeviceInfo& info) {
            return info.path == m_heldPath;
        });
        if (present) {
            return true;
        }
        // Its path has gone: it is released and the unplug handler runs, then the search below may
        // hold another device.
        Unplugged();
    }
    // The list is walked from its end, so the last matching entry that opens is held; entries of
    // other IDs are skipped.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (it->vendorId != hid::kNarvoVendorId || it->productId != hid::kNarvoProductId) {
            continue;
        }
        if (auto device = m_backend->Open(it->path)) {
            Hold(std::move(device), it->path);
            return true;
        }
    }
    return false;
}

void UsbDeviceController::Hold(std::unique_ptr<HidDevice> device, const std::string& path) {
    // Any earlier device's reader is stopped and its hold id superseded before the new one is
    // taken.
    Release();
    std::shared_ptr<HidDevice> shared = std::move(device);
    // With no probe, or a probe that finds no length, the writer uses 64 bytes.
    const size_t length = m_probe ? m_probe(path).value_or(kDefaultReportLength) : kDefaultReportLength;
    m_writer->Hold(shared, length);
    m_heldPath = path;
    ++m_holdId;
    const uint64_t holdId = m_holdId;
    const bool reading = m_reader.Start(
        shared,
        [this, holdId](std::span<const uint8_t> report, HidReportReader::Clock::time_point readAt) {
            // The queued call carries its own copy of the bytes rather than the span.
            std::vector<uint8_t> copy(report.begin(), report.end());
            QMetaObject::invokeMethod(
                this, [this, holdId, copy, readAt] { OnReport(holdId, copy, readAt); }, Qt::QueuedConnection);
        },
        [this, holdId] {
            QMetaObject::invokeMethod(
                this, [this, holdId] { OnReadFailed(holdId); }, Qt::QueuedConnection);
        });
    // m_onHeld runs only once the reader has started.
    if (!reading) {
        // A device we cannot read is no use: give it up at once.
        m_writer->Drop();
        shared->Close();
        m_heldPath.clear();
        return;
    }
    if (m_onHeld) {
        m_onHeld();
    }
}

void UsbDeviceController::Release() {
    m_reader.Stop();
    if (std::shared_ptr<HidDevice> device = m_writer->Drop()) {
        device->Close();
    }
    m_heldPath.clear();
    // Reports and failures already queued from the released device now carry an old id and are
    // dropped.
    ++m_holdId;
}

void UsbDeviceController::OnReport(uint64_t holdId, const std::vector<uint8_t>& report,
                                   HidReportReader::Clock::time_point readAt) {
    if (holdId == m_holdId && m_onReport) {
        m_onReport(report, readAt);
    }
}

void UsbDeviceController::OnReadFailed(uint64_t holdId) {
    // A failure of a device released since is ignored, so it cannot unplug a newer one.
    if (holdId == m_holdId) {
        Unplugged();
    }
}

void UsbDeviceController::Unplugged() {
    Release();
    if (m_onUnplug) {
        m_onUnplug();
    }
}

void UsbDeviceController::StartMonitor(int intervalMs) {
    if (intervalMs <= 0) {
        m_monitor.stop();
        return;
    }
    m_monitor.start(intervalMs);
    // One check runs at once rather than after the first interval.
    CheckDevices();
}

void UsbDeviceController::CheckDevices() {
    Enumerate();
}
