#pragma once

#include <QRgb>

// Colours and sizes shared by the controls, so the editor reads as one dark, calm surface.
namespace look {
inline constexpr QRgb kFace = 0xff33373c;        // raised surfaces: buttons, up-down arrows
inline constexpr QRgb kFaceHover = 0xff3d4248;   // a surface under the mouse
inline constexpr QRgb kFacePressed = 0xff272a2e; // a surface being pressed
inline constexpr QRgb kFaceDown = 0xff1a64a3;    // a toggle that is down (captions read on it)
inline constexpr QRgb kBorder = 0xff15171a;      // outlines
inline constexpr QRgb kGroove = 0xff1b1d20;      // slider grooves, chart background
inline constexpr QRgb kAccent = 0xff3d9be9;      // value fills, focus marks
inline constexpr QRgb kText = 0xffe6e8eb;        // captions
inline constexpr QRgb kTextDisabled = 0xff7a7f86;
inline constexpr QRgb kTextMuted = 0xffa3a8ae; // secondary text: axis numbers (4.5:1 on kFace)
inline constexpr QRgb kThumb = 0xffd4d7db;     // slider thumb
inline constexpr QRgb kGrid = 0xff33383e;      // chart grid lines
inline constexpr QRgb kLampOn = 0xff43e06d;    // lamp of an active lamp button
inline constexpr QRgb kLampOff = 0xff26372b;

inline constexpr int kCornerRadius = 3;
} // namespace look
