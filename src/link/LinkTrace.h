#pragma once

#include "LinkTypes.h"

#include <cstddef>
#include <span>
#include <string>
#include <utility>

// Trace lines never show the lock password: the data bytes (and the XOR byte, which would give
// them away) of 0x2D and 0x2F frames are masked. The wire keeps them.
namespace link_trace {

// [first, last) of the bytes to hide in a frame, or an empty range.
std::pair<size_t, size_t> SecretRange(std::span<const uint8_t> bytes);

// A copy with the secret bytes set to 0.
BSTM MaskSecrets(std::span<const uint8_t> bytes);

// The trace line of the traffic window: "COM W ", "COM R ", "USB W 00  ", "USB R 00  ", "NET W ",
// "NET R ", then "%02X " per byte; hidden bytes show as "** ".
std::string FormatTraceLine(LinkKind kind, LinkTraceDir dir, std::span<const uint8_t> bytes);

} // namespace link_trace
