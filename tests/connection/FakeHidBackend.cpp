/*
 * Keeps a list of fake HID devices that the test plugs in and pulls out, guarded by one mutex.
 * Enumerate filters that list by vendor and product ID. Open wraps the first open device with the
 * given path in a DeviceView, hands that to the caller and counts it. The test keeps its own
 * shared pointer to each FakeHidDevice, so it can drive a device that the controller has opened.
 */
#include "FakeHidBackend.h"

#include <algorithm>

namespace {

// The opened device as the controller owns it; the test keeps the device itself.
class DeviceView final : public HidDevice {
public:
    // The view shares ownership of the device, so a device pulled out with Unplug stays alive for
    // as long as the controller holds its view.
    explicit DeviceView(std::shared_ptr<FakeHidDevice> device) : m_device(std::move(device)) {}
    int Write(std::span<const uint8_t> report) override { return m_device->Write(report); }
    int Read(std::span<uint8_t> buffer, int timeoutMs) override { return m_device->Read(buffer, timeoutMs); }
    void Close() override { m_device->Close(); }

private:
    std::shared_ptr<FakeHidDevice> m_device;
};

} // namespace

void FakeHidBackend::Plug(std::string path, uint16_t vendorId, uint16_t productId,
                          std::shared_ptr<FakeHidDevice> device) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{HidDeviceInfo{std::move(path), vendorId, productId}, std::move(device)});
}

void FakeHidBackend::Unplug(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Every entry with this path goes, duplicates included; views already opened keep working on
    // their devices.
    std::erase_if(m_entries, [&](const Entry& e) { return e.info.path == path; });
}

int FakeHidBackend::OpenCount() const {
    std::lock_guard lock(m_mutex);
    return m_opens;
}

std::vector<HidDeviceInfo> FakeHidBackend::Enumerate(uint16_t vendorId, uint16_t productId) {
    std::lock_guard lock(m_mutex);
    std::vector<HidDeviceInfo> found;
    for (const Entry& e : m_entries) {
        // hidapi: 0 matches any ID.
        if ((vendorId == 0 || e.info.vendorId == vendorId) &&
            (productId == 0 || e.info.productId == productId)) {
            // For example, Enumerate(0, productId) lists every plugged device with that product
            // ID, whatever its vendor.
            found.push_back(e.info);
        }
    }
    return found;
}

std::unique_ptr<HidDevice> FakeHidBackend::Open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    for (const Entry& e : m_entries) {
        // A closed device is passed over, so opening its path again gives nullptr; only successful
        // opens raise the count.
        if (e.info.path == path && !e.device->IsClosed()) {
            ++m_opens;
            return std::make_unique<DeviceView>(e.device);
        }
    }
    return nullptr;
}
