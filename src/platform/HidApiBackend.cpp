/*
 * Finds and opens HID devices through hidapi, initialising the library once per process before the
 * first enumeration or open.
 */
#include "HidApiBackend.h"

#include "HidApiDevice.h"

#include <hidapi.h>
#include <mutex>

namespace {

bool InitHidApi() {
    static std::once_flag once;
    static bool ready = false;
    // call_once runs hid_init a single time even with concurrent callers; the result is kept, so a
    // failed init is not retried.
    std::call_once(once, [] { ready = ::hid_init() == 0; });
    return ready;
}

} // namespace

std::vector<HidDeviceInfo> HidApiBackend::Enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> found;
    if (!InitHidApi()) {
        return found;
    }
    hid_device_info* list = ::hid_enumerate(vendorId, productId);
    for (const hid_device_info* it = list; it != nullptr; it = it->next) {
        // Entries without a path cannot be opened later and are left out; each path is copied
        // before the list is freed.
        if (it->path != nullptr) {
            found.push_back(HidDeviceInfo{it->path, it->vendor_id, it->product_id});
        }
    }
    ::hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidApiBackend::Open(const std::string& path) {
    if (!InitHidApi()) {
        return nullptr;
    }
    hid_device* handle = ::hid_open_path(path.c_str());
    if (handle == nullptr) {
        return nullptr;
    }
    return std::make_unique<HidApiDevice>(handle);
}
