#pragma once

#include "LinkTypes.h"

#include <cstddef>
#include <cstdint>

// What sets the three kinds of link apart; everything else is the same engine.
struct LinkProfile {
    LinkKind kind;
    size_t transmitCapacity;          // longest frame the link takes
    size_t frameCheckFrom;            // a reply's length is checked from this many bytes on
    uint32_t silentWaitsBeforeReport; // quiet time-outs after the last counted resend
    uint32_t keepAliveTimeoutMs;      // time-out set by every keep-alive request
    bool traceResends;                // USB and network writers trace every write
    bool reportsPortFailure;          // a failed port ends the worker with event 1
};

namespace link_profile {
inline constexpr LinkProfile kSerial{LinkKind::Serial, 1024, 5, 0, 2000, false, true};
// USB waits four quiet time-outs more after its last resend before it reports silence.
inline constexpr LinkProfile kUsb{LinkKind::Usb, 128, 9, 4, 5000, true, false};
inline constexpr LinkProfile kNet{LinkKind::Net, 128, 9, 0, 5000, true, false};
} // namespace link_profile
