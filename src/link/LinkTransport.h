#pragma once

#include "LinkByteSink.h"

#include <cstdint>
#include <span>

// The device side of a link: a serial port, a HID device or a TCP client.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // Readies the device. Bytes it receives go to `sink` until Close. A transport whose bytes reach
    // the link another way (the owner calls the link's Feed) keeps the sink unused.
    virtual bool Open(LinkByteSink& sink) = 0;
    // Writes one frame. Called on the link's worker only; never waits for the owner's thread.
    virtual bool Send(std::span<const uint8_t> frame) = 0;
    // Stops handing received bytes to the sink; once it returns no call to the sink is in progress.
    // Safe while the worker is inside Send.
    virtual void Detach() = 0;
    // Releases the device. Called once no Send runs any more (the link's worker has ended).
    virtual void Close() = 0;
    // False while a serial port runs at another rate than 115200 baud.
    virtual bool AtNominalRate() const { return true; }
};
