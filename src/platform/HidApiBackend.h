/*
 * Declares the hidapi implementation of HidBackend, which enumerates devices and opens them by
 * path.
 */
#pragma once

#include "HidBackend.h"

// HID devices through hidapi (hidraw).
class HidApiBackend final : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;
};
