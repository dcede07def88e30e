#pragma once

#include "Channels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The 928-byte parameter image as the processor sends and stores it; 16-bit values low byte
// first. The preset and unit files hold parts of it in the same layout.
inline constexpr size_t kImageSize = 928;
using UnitImage = std::array<uint8_t, kImageSize>;

// The 16 characters that open the preset and unit files.
inline constexpr std::string_view FileIdentity = "****NarvoV020***";

namespace layout {
inline constexpr size_t kLeadingWord = 0;
inline constexpr size_t kPresetName = 2;
inline constexpr size_t kPresetNameBytes = 14;
inline constexpr size_t kChannelNameBytes = 8;

inline constexpr size_t kInputBase = 16;
inline constexpr size_t kInputStride = 140;
inline constexpr size_t kOutputBase = 296;
inline constexpr size_t kOutputStride = 100;

inline constexpr size_t kInputMuteMask = 896;
inline constexpr size_t kOutputMuteMask = 898;
inline constexpr size_t kBandBypassBase = 900; // one word per channel, ChannelIndex order
inline constexpr size_t kTestMode = 916;
inline constexpr size_t kSineStep = 918;
inline constexpr size_t kDelayUnit = 920;
inline constexpr size_t kInputEqBypass = 922;
inline constexpr size_t kOutputEqBypass = 924;
inline constexpr size_t kGeqBypass = 926;

// What a preset file carries: image bytes 2 to 915.
inline constexpr size_t kBodyFirst = 2;
inline constexpr size_t kBodyEnd = 916;
inline constexpr size_t kBodyBytes = kBodyEnd - kBodyFirst;

// Record sizes.
inline constexpr size_t kPeqBandBytes = 6;
inline constexpr size_t kFiltersBytes = 6;
inline constexpr size_t kGateBytes = 8;
inline constexpr size_t kCompBytes = 10;
inline constexpr size_t kLimitBytes = 8;

// Offsets inside an input channel record.
namespace in {
inline constexpr size_t kName = 0;
inline constexpr size_t kGate = 8;
inline constexpr size_t kGeq = 16; // 31 words
inline constexpr size_t kPeq = 78; // 8 bands
inline constexpr size_t kFilters = 126;
inline constexpr size_t kGain = 132;
inline constexpr size_t kPolarity = 134;
inline constexpr size_t kDelay = 136;
inline constexpr size_t kLinkMask = 138;
inline constexpr size_t kCopyFirst = 8; // a channel copy takes gate .. delay
inline constexpr size_t kCopyEnd = 138;
} // namespace in

// Offsets inside an output channel record.
namespace out {
inline constexpr size_t kName = 0;
inline constexpr size_t kRouting = 8;
inline constexpr size_t kMix = 10; // InA, then InB
inline constexpr size_t kFilters = 14;
inline constexpr size_t kPeq = 20; // 9 bands
inline constexpr size_t kComp = 74;
inline constexpr size_t kLimit = 84;
inline constexpr size_t kGain = 92;
inline constexpr size_t kPolarity = 94;
inline constexpr size_t kDelay = 96;
inline constexpr size_t kLinkMask = 98;
inline constexpr size_t kCopyFirst = 14; // a channel copy takes filters .. delay
inline constexpr size_t kCopyEnd = 98;
} // namespace out

// Absolute offsets of a channel's fields; ch must be a valid ChannelIndex.
constexpr size_t ChannelBase(int ch) {
    return IsInput(ch) ? kInputBase + kInputStride * static_cast<size_t>(ch)
                       : kOutputBase + kOutputStride * static_cast<size_t>(ch - kInputCount);
}
constexpr size_t NameOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kName : out::kName);
}
constexpr size_t FiltersOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kFilters : out::kFilters);
}
constexpr size_t PeqOffset(int ch, int band) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kPeq : out::kPeq) + kPeqBandBytes * static_cast<size_t>(band);
}
constexpr size_t GainOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kGain : out::kGain);
}
constexpr size_t PolarityOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kPolarity : out::kPolarity);
}
constexpr size_t DelayOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kDelay : out::kDelay);
}
constexpr size_t LinkMaskOffset(int ch) {
    return ChannelBase(ch) + (IsInput(ch) ? in::kLinkMask : out::kLinkMask);
}
constexpr size_t GeqOffset(int inputCh, int band) {
    return ChannelBase(inputCh) + in::kGeq + 2 * static_cast<size_t>(band);
}
constexpr size_t GateOffset(int inputCh) {
    return ChannelBase(inputCh) + in::kGate;
}
constexpr size_t RoutingOffset(int outputCh) {
    return ChannelBase(outputCh) + out::kRouting;
}
constexpr size_t MixOffset(int outputCh, int input) {
    return ChannelBase(outputCh) + out::kMix + 2 * static_cast<size_t>(input);
}
constexpr size_t CompOffset(int outputCh) {
    return ChannelBase(outputCh) + out::kComp;
}
constexpr size_t LimitOffset(int outputCh) {
    return ChannelBase(outputCh) + out::kLimit;
}
constexpr size_t BandBypassOffset(int ch) {
    return kBandBypassBase + 2 * static_cast<size_t>(ch);
}
constexpr size_t MuteMaskOffset(int ch) {
    return IsInput(ch) ? kInputMuteMask : kOutputMuteMask;
}
constexpr size_t EqBypassOffset(int ch) {
    return IsInput(ch) ? kInputEqBypass : kOutputEqBypass;
}
} // namespace layout
