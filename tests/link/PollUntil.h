#pragma once

#include "support/WaitLimit.h"

#include <chrono>
#include <thread>

// Looks at the condition every few milliseconds until it holds (true) or the limit has passed
// (false): for a link's or a transport's state that no callback reports. The limit only bounds a
// failing test; a busy machine may take long.
template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds limit = kWaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A steady-clock span in whole milliseconds.
inline long Ms(std::chrono::steady_clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}
