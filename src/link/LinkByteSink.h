#pragma once

#include <chrono>
#include <cstdint>
#include <span>

// Where a transport delivers what it receives. Callable from any thread; never waits for the
// link's owner.
class LinkByteSink {
public:
    using Clock = std::chrono::steady_clock;

    // `arrivedAt`: when the bytes were read from the device, taken by the thread that read them
    // (not by a thread that handed them on later): the link times the processor's answers by it.
    virtual void Feed(std::span<const uint8_t> bytes, Clock::time_point arrivedAt) = 0;
    // The device is gone (a serial port that hung up or failed); called at most once.
    virtual void TransportFailed() = 0;

protected:
    ~LinkByteSink() = default;
};
