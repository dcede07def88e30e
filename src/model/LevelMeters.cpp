/*
 * Turns a level reply into meter positions. DecodeLevelReply reads twelve three-byte floats and an
 * activity mask, LevelSegments turns each linear level into a count of cleared dB thresholds, and
 * LevelReplyPositions pairs those counts with meter names. Every name comes from one MeterNames
 * object, built on first use, whose strings back each string_view handed out. ClearMeterPositions,
 * AllLevelMeters and FindMeterKind walk the same list, so they share its order.
 */
#include "model/LevelMeters.h"

#include "model/ByteIo.h"

#include <bit>
#include <cmath>
#include <string>

namespace {

// Ascending; the entry count is the kind's segment count, which MeterMaximum returns (9 for
// inputs, 8 for outputs).
constexpr std::array<int, 9> kInputThresholds = {-50, -40, -30, -20, -5, 0, 5, 12, 15};
constexpr std::array<int, 8> kOutputThresholds = {-50, -30, -10, -5, 0, 5, 12, 15};
// A level lights a segment once it lies above the segment's threshold less this margin.
constexpr double kThresholdMargin = 15.0;
// Silence would be -inf dB; it is shown as -140 dB instead.
constexpr float kSilence = 1e-7F;

// Where each shown channel's value sits in the reply.
constexpr std::array<int, kInputCount> kInputValueIndex = {0, 1};
// Reply values 2, 3, 10 and 11 are never read.
constexpr std::array<int, kOutputCount> kOutputValueIndex = {4, 5, 6, 7, 8, 9};

// The 16-bit mask follows the twelve 3-byte values (12 × 3 = 36), so a whole reply takes 36 + 2 =
// 38 bytes.
constexpr int kActivityMaskOffset = 36;
// A limiter bit sits eight above its compressor bit: Out3's compressor is bit 2, its limiter bit
// 10.
constexpr int kLimiterBitOffset = 8;

// Meters of the gate, compressor and limiter pages; they follow whichever channel that page shows.
constexpr std::string_view kLevelCompOut = "pbLevelCompOut";
constexpr std::string_view kLimitCompOut = "pbLimitCompOut";
constexpr std::string_view kLevelGateIn = "pbLevelGateIn";
constexpr std::string_view kLevelLimitOut = "pbLevelLimitOut";
constexpr std::string_view kLimitLimitOut = "pbLimitLimitOut";

// Name i is stem plus ChannelSuffix[firstChannel + i]; outputs pass kInputCount, so Out1 takes
// suffix 2.
template <std::size_t N> std::array<std::string, N> NamesFor(std::string_view stem, int firstChannel) {
    std::array<std::string, N> names;
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = std::string(stem) + std::string(ChannelSuffix[firstChannel + static_cast<int>(i)]);
    }
    return names;
}

// The names of every meter, built once; the string_views handed out point into it.
struct MeterNames {
    std::array<std::string, kInputCount> levelIn = NamesFor<kInputCount>("pbLevel", 0);
    std::array<std::string, kInputCount> levelBackupIn = NamesFor<kInputCount>("pbLevelBackup", 0);
    std::array<std::string, kInputCount> levelGateIn = NamesFor<kInputCount>("pbLevelGate", 0);
    std::array<std::string, kOutputCount> levelOut = NamesFor<kOutputCount>("pbLevel", kInputCount);
    std::array<std::string, kOutputCount> levelBackupOut =
        NamesFor<kOutputCount>("pbLevelBackup", kInputCount);
    std::array<std::string, kOutputCount> levelCompOut = NamesFor<kOutputCount>("pbLevelComp", kInputCount);
    std::array<std::string, kOutputCount> levelLimitOut = NamesFor<kOutputCount>("pbLevelLimit", kInputCount);
    std::array<std::string, kOutputCount> limitOut = NamesFor<kOutputCount>("pbLimit", kInputCount);
    std::array<std::string, kOutputCount> limitBackupOut =
        NamesFor<kOutputCount>("pbLimitBackup", kInputCount);
    std::array<std::string, kOutputCount> limitCompOut = NamesFor<kOutputCount>("pbLimitComp", kInputCount);
    std::array<std::string, kOutputCount> limitLimitOut = NamesFor<kOutputCount>("pbLimitLimit", kInputCount);
    std::vector<MeterEntry> all;

    // Per input three level meters, per output four level meters then four lamps, then the five
    // page meters: 2×3 + 6×8 + 5 = 59 entries. The views in all point into this object's own
    // strings, so it lives only as the static in Names.
    MeterNames() {
        for (int i = 0; i < kInputCount; ++i) {
            all.push_back({levelIn[i], MeterKind::InputLevel});
            all.push_back({levelBackupIn[i], MeterKind::InputLevel});
            all.push_back({levelGateIn[i], MeterKind::InputLevel});
        }
        for (int n = 0; n < kOutputCount; ++n) {
            all.push_back({levelOut[n], MeterKind::OutputLevel});
            all.push_back({levelBackupOut[n], MeterKind::OutputLevel});
            all.push_back({levelCompOut[n], MeterKind::OutputLevel});
            all.push_back({levelLimitOut[n], MeterKind::OutputLevel});
            all.push_back({limitOut[n], MeterKind::Lamp});
            all.push_back({limitBackupOut[n], MeterKind::Lamp});
            all.push_back({limitCompOut[n], MeterKind::Lamp});
            all.push_back({limitLimitOut[n], MeterKind::Lamp});
        }
        all.push_back({kLevelCompOut, MeterKind::OutputLevel});
        all.push_back({kLimitCompOut, MeterKind::Lamp});
        all.push_back({kLevelGateIn, MeterKind::InputLevel});
        all.push_back({kLevelLimitOut, MeterKind::OutputLevel});
        all.push_back({kLimitLimitOut, MeterKind::Lamp});
    }
};

// A function-local static is built once, on first call, and lives until the program ends, so every
// returned view stays valid.
const MeterNames& Names() {
    static const MeterNames names;
    return names;
}

} // namespace

// The low byte is always zero, so 24 bits of the float are carried. Example: b0 0x80, b1 0x3F, b2
// 0x00 give 0x3F800000, which is 1.0.
float DecodeLevelValue(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    const std::uint32_t bits = (static_cast<std::uint32_t>(b1) << 24) |
                               (static_cast<std::uint32_t>(b0) << 16) | (static_cast<std::uint32_t>(b2) << 8);
    return std::bit_cast<float>(bits);
}

std::optional<LevelReply> DecodeLevelReply(std::span<const std::uint8_t> data) {
    LevelReply reply;
    // Value i uses bytes 3i to 3i+2; a missing byte refuses the whole reply, so no meter is half
    // updated.
    for (int i = 0; i < kLevelValueCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(3 * i);
        const auto b0 = ReadU8(data, at);
        const auto b1 = ReadU8(data, at + 1);
        const auto b2 = ReadU8(data, at + 2);
        if (!b0 || !b1 || !b2) {
            return std::nullopt;
        }
        reply.values[i] = DecodeLevelValue(*b0, *b1, *b2);
    }
    // A reply of 36 or 37 bytes holds every value but not the mask, and is refused as well.
    const auto mask = ReadLe16(data, kActivityMaskOffset);
    if (!mask) {
        return std::nullopt;
    }
    reply.activityMask = *mask;
    return reply;
}

std::span<const int> LevelThresholds(MeterKind kind) {
    switch (kind) {
    case MeterKind::InputLevel:
        return kInputThresholds;
    case MeterKind::OutputLevel:
        return kOutputThresholds;
    case MeterKind::Lamp:
        break;
    }
    // A lamp has no thresholds, so LevelSegments gives it 0 whatever its value.
    return {};
}

int MeterMaximum(MeterKind kind) {
    switch (kind) {
    case MeterKind::InputLevel:
        return static_cast<int>(kInputThresholds.size());
    case MeterKind::OutputLevel:
        return static_cast<int>(kOutputThresholds.size());
    case MeterKind::Lamp:
        break;
    }
    return 1;
}

// Example: 0.1 is -20 dB; input thresholds less 15 are -65, -55, -45, -35, -20, …; -20 is not
// above -20, so 4 segments light. Silence maps to about -140 dB, below -65, so 0.
int LevelSegments(float value, MeterKind kind) {
    const float linear = value == 0.0F ? kSilence : value;
    // log10 of a negative or NaN level is NaN, which compares false with every threshold.
    const double level = 20.0 * std::log10(static_cast<double>(linear));
    int lit = 0;
    for (const int t : LevelThresholds(kind)) {
        // Written as a negation so NaN stops the count; since thresholds ascend, no later one
        // could be cleared once one fails.
        if (!(t - kThresholdMargin < level)) {
            break;
        }
        ++lit;
    }
    return lit;
}

std::vector<MeterPosition> LevelReplyPositions(const LevelReply& reply, const LevelMeterInputs& inputs) {
    const MeterNames& names = Names();
    std::vector<MeterPosition> out;
    out.reserve(names.all.size());

    // Backup, main and gate meters share one count; the gate page meter is added only while that
    // page shows input i.
    for (int i = 0; i < kInputCount; ++i) {
        const int k = LevelSegments(reply.values[kInputValueIndex[i]], MeterKind::InputLevel);
        out.push_back({names.levelBackupIn[i], k});
        out.push_back({names.levelIn[i], k});
        out.push_back({names.levelGateIn[i], k});
        if (inputs.gateChannel == i) {
            out.push_back({kLevelGateIn, k});
        }
    }

    for (int n = 0; n < kOutputCount; ++n) {
        // A ChannelIndex (2 to 7), matching how compChannel and limitChannel are given.
        const int channel = kInputCount + n;
        const int k = LevelSegments(reply.values[kOutputValueIndex[n]], MeterKind::OutputLevel);
        // A 1:1 compressor changes nothing, so its lamp stays dark whatever the processor says.
        const bool compActive = (reply.activityMask >> n) & 1U;
        // Ratio index 0 is 1:1, so the lamp stays 0 even when bit n is set.
        const int comp = compActive && inputs.compRatioIndex[n] != 0 ? 1 : 0;
        const int limit = (reply.activityMask >> (kLimiterBitOffset + n)) & 1U ? 1 : 0;

        out.push_back({names.levelCompOut[n], k});
        out.push_back({names.levelBackupOut[n], k});
        out.push_back({names.levelOut[n], k});
        out.push_back({names.limitCompOut[n], comp});
        out.push_back({names.limitBackupOut[n], comp});
        // The order matters: the window writes these in turn and stops at the first name it cannot
        // find.
        if (inputs.compChannel == channel) {
            out.push_back({kLimitCompOut, comp});
            out.push_back({kLevelCompOut, k});
        }
        out.push_back({names.levelLimitOut[n], k});
        out.push_back({names.limitLimitOut[n], limit});
        if (inputs.limitChannel == channel) {
            out.push_back({kLimitLimitOut, limit});
            out.push_back({kLevelLimitOut, k});
        }
    }
    return out;
}

// A reply too short to decode yields an empty list, so the window changes no meter.
std::vector<MeterPosition> ApplyLevelReply(std::span<const std::uint8_t> data,
                                           const LevelMeterInputs& inputs) {
    const std::optional<LevelReply> reply = DecodeLevelReply(data);
    if (!reply) {
        return {};
    }
    return LevelReplyPositions(*reply, inputs);
}

// Position 0 for each of the 59 entries, in the order of all.
std::vector<MeterPosition> ClearMeterPositions() {
    std::vector<MeterPosition> out;
    out.reserve(Names().all.size());
    for (const MeterEntry& entry : Names().all) {
        out.push_back({entry.name, 0});
    }
    return out;
}

std::span<const MeterEntry> AllLevelMeters() {
    return Names().all;
}

// Linear search of the 59 entries; an unknown name gives nullopt.
std::optional<MeterKind> FindMeterKind(std::string_view name) {
    for (const MeterEntry& entry : Names().all) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}
