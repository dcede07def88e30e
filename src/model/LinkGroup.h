#pragma once

#include "Channels.h"

#include <array>
#include <cstdint>

// Link groups: channels of one side (the two inputs, or the six outputs) that follow each other.
// Mask bits are numbered within the side: inputs bit 0 InA, bit 1 InB; outputs bit j Out(j+1).

using LinkMasks = std::array<uint16_t, kChannelCount>;

constexpr int SideFirstChannel(int ch) {
    return IsInput(ch) ? 0 : kInputCount;
}
constexpr int SideChannelCount(int ch) {
    return IsInput(ch) ? kInputCount : kOutputCount;
}
// The channel's own bit in the masks of its side.
constexpr uint16_t SideBit(int ch) {
    return static_cast<uint16_t>(1u << (ch - SideFirstChannel(ch)));
}
// Every bit that names a channel of the side.
constexpr uint16_t SideBits(int ch) {
    return static_cast<uint16_t>((1u << SideChannelCount(ch)) - 1u);
}

// The channels of ch's group as a mask of its side: ch's own mask when it holds ch's bit (ch leads
// its group or stands alone), else the mask of the first lower channel of the side that holds ch's
// bit (its leader). A mask that no channel covers (a damaged image or file) gives ch's bit alone,
// so an edit never spreads to channels the user did not link. Bits beyond the side are dropped.
// The result always holds ch's own bit; 0 only for an invalid ch.
uint16_t GetLinkGroupMask(const LinkMasks& masks, int ch);
