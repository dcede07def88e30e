#pragma once

#include "Link.h"

// The link over a serial port (a SerialPort).
class LCommProc final : public Link {
public:
    LCommProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId);
};
