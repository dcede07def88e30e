#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Value codes and the constants the whole editor shares. Pure functions, no state.

inline constexpr std::string_view TitleText = "Narvo DSP Processor Editor";
inline constexpr std::string_view VersionText = "V2.0";
inline constexpr std::string_view DefaultIpText = "192.168.1.100";
inline constexpr uint16_t DefaultNetPort = 9761;

inline constexpr double FreqStep = 1.023373891996775; // 2^(1/30)
inline constexpr float SpeedOfSound = 343.5f;         // metres per second
inline constexpr double FeetPerMetre = 3.2808;

inline constexpr int kFreqCodeMax = 300;
inline constexpr int kFreqCodeKHz = 170;
inline constexpr int kEqGainCodeMax = 240;
inline constexpr int kEqGainCodeZero = 120;
inline constexpr int kQIndexMax = 100;
inline constexpr int kChannelGainCodeMax = 400;
inline constexpr int kGainCodeZeroDb = 280;
inline constexpr int kMixGainCodeMax = 280;
inline constexpr int kDelaySamplesMax = 65280;
inline constexpr int kPeqTypeMax = 8;
inline constexpr int kCrossoverSlopeMax = 20;
inline constexpr int kCompRatioMax = 15;
inline constexpr int kDelayUnitMax = 2;
// Dynamics: thresholds are half-decibel steps from -90 dB (code 0); times are code + 1 ms.
inline constexpr int kThresholdCodeMax = 220;     // compressor and limiter, up to +20 dB
inline constexpr int kGateThresholdCodeMax = 180; // the gate, up to 0 dB
inline constexpr int kAttackCodeMax = 998;        // 999 ms
inline constexpr int kReleaseCodeMin = 9;         // 10 ms
inline constexpr int kReleaseCodeMax = 2999;      // 3000 ms
inline constexpr int kHoldCodeMin = 9;            // 10 ms
inline constexpr int kHoldCodeMax = 998;          // 999 ms
inline constexpr int kKneeMax = 12;               // dB

extern const std::array<float, 101> QFactorTable;
extern const std::array<std::string_view, 16> CompRatioNames;
extern const std::array<double, 16> RatioTable;
extern const std::array<std::string_view, 10> PeqTypeNames;

inline constexpr double PhaseLimit = 18.0;
extern const double PhaseScale; // 18 / pi: radians to curve units (180 degrees = 18)

// Unit suffixes that typed entry strips from a value box's text.
extern const std::array<std::string_view, 4> GainSuffixes;  // dB
extern const std::array<std::string_view, 4> TimeSuffixes;  // ms
extern const std::array<std::string_view, 2> MetreSuffixes; // m
extern const std::array<std::string_view, 4> FeetSuffixes;  // ft

// None of these clamps to a code's range; callers do. A result beyond int saturates and NaN gives
// 0, so that a wild typed value stays defined until the caller clamps it.
double FreqCodeToHz(int code);
int HzToFreqCode(double hz);
long double EqGainCodeToDb(int code);
int DbToEqGainCode(double db);
int QToIndex(double q);
int DelayToSamples(double value, int delayUnit);
std::string FormatGainText(int position); // position = ChannelGainCode - 280
// A threshold position in half-dB steps as its box shows it: "+1.5dB", "-20.0dB", "+0.0dB".
std::string FormatHalfDbText(int position);
// The preset bar's and the preset lists' key: "F00" for the factory preset 0, "U01" to "U20" for
// the user presets 1 to 20; two digits at least, so a stray number stays readable ("U255").
std::string PresetNumberText(int number);
bool IsDecimalText(std::string_view text);
