/*
 * Declares a HidDevice over a hidapi handle that it owns and closes.
 */
#pragma once

#include "HidDevice.h"

// hidapi's device struct, declared here so this header needs no hidapi.h.
struct hid_device_;

// A device opened through hidapi. Owns the handle.
class HidApiDevice final : public HidDevice {
public:
    explicit HidApiDevice(hid_device_* handle);
    ~HidApiDevice() override;
    HidApiDevice(const HidApiDevice&) = delete;
    HidApiDevice& operator=(const HidApiDevice&) = delete;

    int Write(std::span<const uint8_t> report) override;
    int Read(std::span<uint8_t> buffer, int timeoutMs) override;
    void Close() override;

private:
    hid_device_* m_handle;
};
