/*
 * Builds a link whose engine runs with the USB profile.
 */
#include "LUsbProc.h"

LUsbProc::LUsbProc(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, int deviceId)
    : Link(owner, std::move(transport), link_profile::kUsb, deviceId) {}
