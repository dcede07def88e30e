#pragma once

#include "Link.h"

// The link over a HID device (a HidLinkPort).
class LUsbProc final : public Link {
public:
    LUsbProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId);
};
