#pragma once

#include <cstdint>

// A colour as the panels store it: 0xBBGGRR, red in the lowest byte. The widgets convert it when
// they paint.
using TColor = std::uint32_t;

namespace colors {
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clSkyBlue = 0xF0CAA6; // 166, 202, 240
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;   // 0, 128, 128
inline constexpr TColor clMaroon = 0x000080; // 128, 0, 0
inline constexpr TColor clCream = 0xF0FBFF;  // 255, 251, 240
inline constexpr TColor clOlive = 0x008080;  // 128, 128, 0
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clNavy = 0x800000; // 0, 0, 128
} // namespace colors
