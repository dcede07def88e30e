/*
 * Wraps one hidapi handle; Close nulls it, so a later Close or the destructor does nothing, and
 * Read and Write then return -1.
 */
#include "HidApiDevice.h"

#include <hidapi.h>

HidApiDevice::HidApiDevice(hid_device_* handle) : m_handle(handle) {}

HidApiDevice::~HidApiDevice() {
    Close();
}

int HidApiDevice::Write(std::span<const uint8_t> report) {
    // An empty report has no byte for the report ID.
    if (m_handle == nullptr || report.empty()) {
        return -1;
    }
    return ::hid_write(m_handle, report.data(), report.size());
}

int HidApiDevice::Read(std::span<uint8_t> buffer, int timeoutMs) {
    if (m_handle == nullptr) {
        return -1;
    }
    return ::hid_read_timeout(m_handle, buffer.data(), buffer.size(), timeoutMs);
}

void HidApiDevice::Close() {
    if (m_handle != nullptr) {
        ::hid_close(m_handle);
        m_handle = nullptr;
    }
}
