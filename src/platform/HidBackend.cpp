#include "HidBackend.h"

std::unique_ptr<HidDevice> HidBackend::OpenByIds(uint16_t vendorId, uint16_t productId) {
    const std::vector<HidDeviceInfo> found = Enumerate(vendorId, productId);
    // Walked from the back, so the last enumerated device that opens is returned and the earlier
    // ones are not tried.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (auto device = Open(it->path)) {
            return device;
        }
    }
    return nullptr;
}
