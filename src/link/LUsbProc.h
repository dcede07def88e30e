#pragma once

#include "Link.h"

// The link over a HID device: frames go out through the USB report writer, and the device
// controller feeds the frames of the input reports in.
class LUsbProc final : public Link {
public:
    LUsbProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId);
};
