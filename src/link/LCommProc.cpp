/*
 * Builds a link whose engine runs with the serial-port profile.
 */
#include "LCommProc.h"

LCommProc::LCommProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId)
    : Link(owner, std::move(transport), link_profile::kSerial, deviceId) {}
