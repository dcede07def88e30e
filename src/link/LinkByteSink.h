#pragma once

#include <cstdint>
#include <span>

// Where a transport delivers what it receives. Callable from any thread; never waits for the
// link's owner.
class LinkByteSink {
public:
    virtual void Feed(std::span<const uint8_t> bytes) = 0;
    // The device is gone (a serial port that hung up or failed); called at most once.
    virtual void TransportFailed() = 0;

protected:
    ~LinkByteSink() = default;
};
