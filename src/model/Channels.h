#pragma once

#include <array>
#include <string_view>

// ChannelIndex: 0 InA, 1 InB, 2..7 Out1..Out6 (wire order, model order, control tags).
inline constexpr int kInputCount = 2;
inline constexpr int kOutputCount = 6;
inline constexpr int kChannelCount = 8;
inline constexpr int kInputPeqBands = 8;
inline constexpr int kOutputPeqBands = 9;
inline constexpr int kGeqBands = 31;

inline constexpr bool IsInput(int ch) {
    return ch >= 0 && ch < kInputCount;
}
inline constexpr bool IsOutput(int ch) {
    return ch >= kInputCount && ch < kChannelCount;
}
inline constexpr bool IsChannel(int ch) {
    return ch >= 0 && ch < kChannelCount;
}
inline constexpr int PeqBandCount(int ch) {
    return IsInput(ch) ? kInputPeqBands : kOutputPeqBands;
}

// The channel part that ends a per-channel control's name.
inline constexpr std::array<std::string_view, kChannelCount> ChannelSuffix = {"InA",  "InB",  "Out1", "Out2",
                                                                              "Out3", "Out4", "Out5", "Out6"};
