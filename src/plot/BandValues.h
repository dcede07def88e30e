#pragma once

#include <optional>
#include <string>
#include <string_view>

// The values of a parametric band as the band table holds and shows them, and the rules of typed
// entry into its frequency, Q and gain boxes. Plain C++ so that every rule is tested without a
// window.
//
// A row holds integer steps: frequency step = FreqCode - 170 (1 kHz at 0, 2^(1/30) apart), Q
// index = QIndex, gain step = EqGainCode - 120 (0.1 dB apart).

// Frequency step of a frequency in Hz: 30 * log2(f / 1000) reduced to three significant digits
// (halves away from zero), truncated toward zero and moved one further out when its first decimal
// is 6 or more. Every frequency of the FreqCode scale (also computed in single precision) gives its
// own code - 170. A frequency of 0 or less, or NaN, gives the lowest step (-170).
int FreqStepFromHz(double hz);

// A frequency as the band table and a curve's parameter text write it: "1.00KHz" from 1000 Hz up
// ("%4.2f" of kHz), else "999.9Hz" ("%4.1f").
std::string FreqText(double hz);
// FreqText of the step's frequency ("1.48KHz", "99.2Hz").
std::string FreqStepText(int step);

// The Q of a Q index, read from the Q table; an index outside 0..100 reads the nearest end.
double QIndexValue(int qIndex);
// The Q of the index with two decimals ("0.40", "10.10", "128.00").
std::string QIndexText(int qIndex);

// Gain step of a gain in dB: g * 10 truncated toward zero, where a gain that is a whole number of
// tenths (to 15 significant digits) gives exactly that number: 0.3 gives 3, -1.7 gives -17, 0.35
// gives 3. Saturates far outside int; NaN gives 0.
int GainStepFromDb(double db);
// The value with up to 15 significant digits and no trailing zeros, then "dB" ("0.35dB", "-12dB").
std::string GainText(double db);

// FreqCode of a typed frequency x (in kHz when the flag is set): 170 + 30 * log2(x / 1000),
// truncated, plus one when the fraction exceeds 0.5; limited to 0..300. x of 0 or less gives 0.
int FreqTextToStep(double x, bool kHz);

// Typed entry. Each takes the box's text in 8-bit characters and gives the new value, or nothing
// when the text is refused (the row then keeps its value and shows it again).
//   Frequency: drops "Hz" (any case) and a "k"/"K" (kHz); digits, "." and "," only, one "." at
//   most, not empty, not "." and not "0". Result: the FreqCode 0..300.
//   Q: the same characters, no suffix; limited to 0.4..128. Result: the Q index 0..100.
//   Gain: drops "dB" (any case); digits, ".", "," and "-", one "." and one "-" at most, not empty,
//   "-" or "."; one decimal kept, a "." must be followed by a character; limited to -12..12 dB.
//   Result: the gain step -120..120.
// The value is the leading decimal number of the text ("," or any other character ends it).
std::optional<int> TypedFreqCode(std::string_view text);
std::optional<int> TypedQIndex(std::string_view text);
std::optional<int> TypedGainStep(std::string_view text);
