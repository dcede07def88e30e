#pragma once

#include "Link.h"

// The link over a TCP client (a TcpClient).
class LNetProc final : public Link {
public:
    LNetProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId);
};
