/*
 * Builds a link whose engine runs with the network profile.
 */
#include "LNetProc.h"

LNetProc::LNetProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId)
    : Link(owner, std::move(transport), link_profile::kNet, deviceId) {}
