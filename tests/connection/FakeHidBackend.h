#pragma once

#include "platform/HidBackend.h"
#include "support/FakeHidDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A HID device list for tests: devices are plugged in and pulled out by the test, and opening one
// hands out a view of its FakeHidDevice (which the test keeps).
class FakeHidBackend final : public HidBackend {
public:
    void Plug(std::string path, uint16_t vendorId, uint16_t productId, std::shared_ptr<FakeHidDevice> device);
    void Unplug(const std::string& path);
    int OpenCount() const;

    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

private:
    struct Entry {
        HidDeviceInfo info;
        std::shared_ptr<FakeHidDevice> device;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    int m_opens = 0;
};
