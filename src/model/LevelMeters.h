#pragma once

#include "model/Channels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The level meters of the main window, as data: decoding the level reply (0x40), turning a level
// into lit segments, and naming every meter and lamp a reply or a clear sets. The main window only
// writes the returned positions to the controls of those names, in the order given, and stops at the
// first name it cannot find (the meters set before keep their new positions).

inline constexpr std::size_t kLevelReplySize = 38;
inline constexpr int kLevelValueCount = 12;

// Decoded data of a level reply. The values come in the reply's own order: InA, InB, two unused
// values, Out1 to Out6, two unused values.
struct LevelReply {
    std::array<float, kLevelValueCount> values{};
    // Bit n: the compressor of Out(n+1) works; bit 8+n: its limiter works.
    std::uint16_t activityMask = 0;
};

enum class MeterKind {
    InputLevel,  // nine segments
    OutputLevel, // eight segments
    Lamp,        // one segment: compressor or limiter active
};

struct MeterEntry {
    std::string_view name;
    MeterKind kind;
};

struct MeterPosition {
    std::string_view name;
    int position = 0;

    bool operator==(const MeterPosition&) const = default;
};

// What a level reply needs of the main window besides the reply itself.
struct LevelMeterInputs {
    // Positions of udCompRatioOut1..udCompRatioOut6 (ratio index; 0 is 1:1).
    std::array<int, kOutputCount> compRatioIndex{};
    // The channels shown on the gate, compressor and limiter pages (ChannelIndex).
    int gateChannel = 0;
    int compChannel = 2;
    int limitChannel = 2;
};

// The value of the three level bytes: an IEEE single whose bits, highest byte first, are b1, b0, b2
// and a zero byte.
float DecodeLevelValue(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2);

// The whole reply, or nothing when it is shorter than its layout. Bytes after the layout are
// ignored.
std::optional<LevelReply> DecodeLevelReply(std::span<const std::uint8_t> data);

// Segment thresholds in dB, ascending (empty for a lamp).
std::span<const int> LevelThresholds(MeterKind kind);

// Value of Max on a meter of that kind: 9, 8 or 1.
int MeterMaximum(MeterKind kind);

// Lit segments for a linear level: 0.0 counts as 1e-7 (-140 dB); a negative or non-numeric level
// lights nothing.
int LevelSegments(float value, MeterKind kind);

// The positions one reply sets, in the order they are written.
std::vector<MeterPosition> LevelReplyPositions(const LevelReply& reply, const LevelMeterInputs& inputs);

// Decodes and maps a reply's data. A reply too short to decode sets nothing, so the list is empty.
std::vector<MeterPosition> ApplyLevelReply(std::span<const std::uint8_t> data,
                                           const LevelMeterInputs& inputs);

// Every meter and lamp with position 0, in the order ClearMeters visits them.
std::vector<MeterPosition> ClearMeterPositions();

// All 59 meters and lamps of the main window with their kinds (same order as ClearMeterPositions).
std::span<const MeterEntry> AllLevelMeters();

// The kind of the meter or lamp of that name, when there is one.
std::optional<MeterKind> FindMeterKind(std::string_view name);
