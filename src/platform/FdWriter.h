#pragma once

#include <cstdint>
#include <span>
#include <sys/types.h>

// One write call on a descriptor: ::write for a device, ::send without SIGPIPE for a socket.
using FdWriteCall = ssize_t (*)(int fd, const uint8_t* data, size_t size);

// Writes all of data to a non-blocking descriptor, waiting for room while it is full, for at most
// limitMs in all. False when the time runs out or the descriptor fails.
bool WriteWithin(int fd, std::span<const uint8_t> data, int limitMs, FdWriteCall write);
