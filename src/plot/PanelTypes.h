#pragma once

// The enumerations of the curve panel's published properties.

// Which axis lines a panel draws.
enum class TMyAxisStyle : int { Box, Centered, CenteredBox, LB, None };

// A linear or logarithmic scale of the x or y values.
enum class TMyAxisFormat : int { Linear, Log };

// Number format of the axis labels.
enum class TStringFloatFormat : int { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };

// Length of the x scale: 256 * 2^value grid points.
enum class TFFTNumber : int { n256, n512, n1024, n2048, n4096 };

// Top frequency of the x scale: 24000 * (value + 1) Hz.
enum class TSampleRate : int { n48000, n96000, n192000 };
