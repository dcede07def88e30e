#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>

// A channel name as the processor keeps it: 8 bytes in the 8-bit code page of the interface's
// language, padded with zero bytes (a name of 8 bytes has no terminator).
inline constexpr size_t kChannelNameSize = 8;
using ChannelNameBytes = std::array<uint8_t, kChannelNameSize>;

// The typed text in the current 8-bit code page, cut to at most 8 bytes at a character boundary:
// a double-byte character that does not fit whole is left out rather than split.
std::string ChannelNameFromText(const QString& text);
// Those bytes padded with zero bytes to the field's 8.
ChannelNameBytes PadChannelName(const std::string& bytes);
// A stored name's bytes up to its first zero byte, at most 8.
std::string StoredChannelName(const ChannelNameBytes& name);
// Bytes of the current code page as text for the screen.
QString ChannelNameToText(const std::string& bytes);
