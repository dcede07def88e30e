#pragma once

#include <chrono>

// How long a test waits, running the event loop or polling, for something that must come: a
// reply, a window, a state. Only a test that would otherwise hang reaches it, so it is generous: on
// a machine with every core busy (other builds, a sanitizer build beside this one) a wait of a few
// seconds can take a minute. A wait for a time-out of the editor's own waits for that time-out and
// is given this much room beside it, so the load can make it slower, never make it fail.
inline constexpr int kWaitLimitMs = 60000;
inline constexpr std::chrono::milliseconds kWaitLimit{kWaitLimitMs};
