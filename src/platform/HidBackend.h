#pragma once

#include "HidDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hid {
inline constexpr uint16_t kNarvoVendorId = 0x0168;
inline constexpr uint16_t kNarvoProductId = 0x0821;
} // namespace hid

struct HidDeviceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// Finds and opens HID devices; the editor uses hidapi, tests an in-process fake.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    virtual std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;

    // Of several matching devices the last one that opens is taken, as the processor's own tools
    // always did.
    std::unique_ptr<HidDevice> OpenByIds(uint16_t vendorId, uint16_t productId);
};
