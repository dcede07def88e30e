#pragma once

#include <cstdint>
#include <span>

// One opened HID device. Write and Read may run on different threads; Close only once neither runs.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Writes one output report; report[0] is the report ID (0: the device numbers no reports).
    // Returns the bytes written, or -1.
    virtual int Write(std::span<const uint8_t> report) = 0;
    // Reads one input report into buffer (without the ID of an unnumbered report), waiting up to
    // timeoutMs. Returns its length, 0 when none came, -1 when the device failed.
    virtual int Read(std::span<uint8_t> buffer, int timeoutMs) = 0;
    virtual void Close() = 0;
};
