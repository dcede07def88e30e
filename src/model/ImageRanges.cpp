/*
 * Builds a single shared table of every ranged image field, with its offset, width and limits, in
 * rising offset order. It uses the table to check or mend a window of image bytes. FieldValue
 * reads a field relative to the window's first byte. FindOutOfRange stops at the first failing
 * field, while BringIntoRange walks the whole table, clamps numbers, masks bit sets and reports
 * each change. A partial window such as a preset body works too: fields whose first byte lies
 * outside it are skipped.
 */
#include "ImageRanges.h"

#include "ValueCodes.h"

#include <utility>

namespace {

// With two inputs this is 0b11 = 3; with six outputs 0b111111 = 63.
constexpr uint16_t kInputMask = (1u << kInputCount) - 1;   // one bit per input
constexpr uint16_t kOutputMask = (1u << kOutputCount) - 1; // one bit per output
constexpr uint16_t kTestModeMax = 3;
constexpr uint16_t kSineStepMax = 30;

// A coded value from min to max (the codes' limits are ints, every one of them within 16 bits).
ImageField Between(std::string name, size_t at, size_t width, int min, int max) {
    // Narrows the int limits to ImageField's 16-bit members; bits stays false, so an out-of-range
    // value is clamped, not masked.
    return {std::move(name), at, width, static_cast<uint16_t>(min), static_cast<uint16_t>(max), false};
}
// A coded value from 0 to max.
ImageField UpTo(std::string name, size_t at, size_t width, int max) {
    return Between(std::move(name), at, width, 0, max);
}
// A 16-bit mask whose bits beyond mask name nothing.
ImageField Masked(std::string name, size_t at, uint16_t mask) {
    // Always two bytes with min 0, and the mask itself is the maximum; every mask here is a run of
    // low bits, so a value exceeds it exactly when it has a bit outside the mask.
    return {std::move(name), at, 2, 0, mask, true};
}

// Four fields per band, at +0, +2, +4 and +5 within the 6-byte band record; names count bands from
// 1.
void AddPeq(std::vector<ImageField>& fields, const std::string& channel, int ch, int band) {
    const size_t at = layout::PeqOffset(ch, band);
    const std::string name = channel + " PEQ band " + std::to_string(band + 1);
    fields.push_back(UpTo(name + " gain", at, 2, kEqGainCodeMax));
    fields.push_back(UpTo(name + " freq", at + 2, 2, kFreqCodeMax));
    fields.push_back(UpTo(name + " Q", at + 4, 1, kQIndexMax));
    fields.push_back(UpTo(name + " type", at + 5, 1, kPeqTypeMax));
}

void AddFilters(std::vector<ImageField>& fields, const std::string& channel, int ch) {
    const size_t at = layout::FiltersOffset(ch);
    fields.push_back(UpTo(channel + " high-pass freq", at, 2, kFreqCodeMax));
    fields.push_back(UpTo(channel + " low-pass freq", at + 2, 2, kFreqCodeMax));
    fields.push_back(UpTo(channel + " high-pass slope", at + 4, 1, kCrossoverSlopeMax));
    fields.push_back(UpTo(channel + " low-pass slope", at + 5, 1, kCrossoverSlopeMax));
}

void AddGate(std::vector<ImageField>& fields, const std::string& channel, int ch) {
    const size_t at = layout::GateOffset(ch);
    const std::string name = channel + " gate ";
    fields.push_back(UpTo(name + "attack", at, 2, kAttackCodeMax));
    fields.push_back(Between(name + "release", at + 2, 2, kReleaseCodeMin, kReleaseCodeMax));
    fields.push_back(Between(name + "hold", at + 4, 2, kHoldCodeMin, kHoldCodeMax));
    fields.push_back(UpTo(name + "threshold", at + 6, 2, kGateThresholdCodeMax));
}

void AddCompressor(std::vector<ImageField>& fields, const std::string& channel, int ch) {
    const size_t at = layout::CompOffset(ch);
    const std::string name = channel + " compressor ";
    fields.push_back(UpTo(name + "ratio", at, 2, kCompRatioMax));
    fields.push_back(UpTo(name + "attack", at + 2, 2, kAttackCodeMax));
    fields.push_back(Between(name + "release", at + 4, 2, kReleaseCodeMin, kReleaseCodeMax));
    fields.push_back(UpTo(name + "knee", at + 6, 2, kKneeMax));
    fields.push_back(UpTo(name + "threshold", at + 8, 2, kThresholdCodeMax));
}

void AddLimiter(std::vector<ImageField>& fields, const std::string& channel, int ch) {
    const size_t at = layout::LimitOffset(ch);
    const std::string name = channel + " limiter ";
    fields.push_back(UpTo(name + "attack", at, 2, kAttackCodeMax));
    fields.push_back(Between(name + "release", at + 2, 2, kReleaseCodeMin, kReleaseCodeMax));
    fields.push_back(UpTo(name + "knee", at + 4, 2, kKneeMax));
    fields.push_back(UpTo(name + "threshold", at + 6, 2, kThresholdCodeMax));
}

void AddTail(std::vector<ImageField>& fields, const std::string& channel, int ch) {
    fields.push_back(UpTo(channel + " gain", layout::GainOffset(ch), 2, kChannelGainCodeMax));
    fields.push_back(UpTo(channel + " delay", layout::DelayOffset(ch), 2, kDelaySamplesMax));
    // Within its own side.
    fields.push_back(
        Masked(channel + " link mask", layout::LinkMaskOffset(ch), IsInput(ch) ? kInputMask : kOutputMask));
}

// Fields are pushed as their offsets rise: an input's gate, GEQ, PEQ, filters, then gain, delay
// and link mask; an output's routing, mix, filters, PEQ, compressor, limiter and the same tail;
// then the words from 896 up. The checks below report in image order because of this.
std::vector<ImageField> BuildFields() {
    std::vector<ImageField> fields;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const std::string channel(ChannelSuffix[static_cast<size_t>(ch)]);
        if (IsInput(ch)) {
            AddGate(fields, channel, ch);
            for (int band = 0; band < kGeqBands; ++band) {
                fields.push_back(UpTo(channel + " GEQ band " + std::to_string(band + 1),
                                      layout::GeqOffset(ch, band), 2, kEqGainCodeMax));
            }
            for (int band = 0; band < kInputPeqBands; ++band) {
                AddPeq(fields, channel, ch, band);
            }
            AddFilters(fields, channel, ch);
        } else {
            // Routing is checked as a mask over the two input bits, so at most 3.
            fields.push_back(Masked(channel + " routing", layout::RoutingOffset(ch), kInputMask));
            fields.push_back(UpTo(channel + " mix InA", layout::MixOffset(ch, 0), 2, kMixGainCodeMax));
            fields.push_back(UpTo(channel + " mix InB", layout::MixOffset(ch, 1), 2, kMixGainCodeMax));
            AddFilters(fields, channel, ch);
            for (int band = 0; band < kOutputPeqBands; ++band) {
                AddPeq(fields, channel, ch, band);
            }
            AddCompressor(fields, channel, ch);
            AddLimiter(fields, channel, ch);
        }
        AddTail(fields, channel, ch);
    }
    fields.push_back(Masked("input mute mask", layout::kInputMuteMask, kInputMask));
    fields.push_back(Masked("output mute mask", layout::kOutputMuteMask, kOutputMask));
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // One bit per PEQ band: 0xFF for the 8-band inputs, 0x1FF for the 9-band outputs.
        const uint16_t bands = static_cast<uint16_t>((1u << PeqBandCount(ch)) - 1);
        fields.push_back(Masked(std::string(ChannelSuffix[static_cast<size_t>(ch)]) + " band bypass mask",
                                layout::BandBypassOffset(ch), bands));
    }
    fields.push_back(UpTo("test signal mode", layout::kTestMode, 2, kTestModeMax));
    fields.push_back(UpTo("sine step", layout::kSineStep, 2, kSineStepMax));
    fields.push_back(UpTo("delay unit", layout::kDelayUnit, 2, kDelayUnitMax));
    fields.push_back(Masked("input EQ bypass mask", layout::kInputEqBypass, kInputMask));
    fields.push_back(Masked("output EQ bypass mask", layout::kOutputEqBypass, kOutputMask));
    fields.push_back(Masked("GEQ bypass mask", layout::kGeqBypass, kInputMask));
    return fields;
}

// The value of field f in bytes (bytes[0] is image byte first); nothing when f lies outside them.
std::optional<unsigned> FieldValue(std::span<const uint8_t> bytes, size_t first, const ImageField& f) {
    // Only the field's first byte must lie in [first, end); a field starting before first is
    // skipped even when its high byte lies inside.
    const size_t end = first + bytes.size();
    if (f.offset < first || f.offset >= end) {
        return std::nullopt;
    }
    unsigned value = bytes[f.offset - first];
    if (f.width == 2 && f.offset + 1 < end) {
        value |= static_cast<unsigned>(bytes[f.offset + 1 - first]) << 8;
    }
    return value;
}

} // namespace

const std::vector<ImageField>& ImageFields() {
    static const std::vector<ImageField> fields = BuildFields();
    return fields;
}

std::string ImageRangeFault::Describe() const {
    return field + " = " + std::to_string(value) + " (" + std::to_string(min) + " to " + std::to_string(max) +
           ")";
}

// For a preset body, first is 2 and bytes holds 914 bytes, so end is 916. The mute and band-bypass
// masks at 896 to 915 are checked, while test mode, sine step, delay unit and the EQ and GEQ
// bypass masks at 916 and up are skipped.
std::optional<ImageRangeFault> FindOutOfRange(std::span<const uint8_t> bytes, size_t first) {
    for (const ImageField& f : ImageFields()) {
        const std::optional<unsigned> value = FieldValue(bytes, first, f);
        // The first failing field in table order is the one with the lowest offset; faults after
        // it are not looked at.
        if (value && (*value > f.max || *value < f.min)) {
            return ImageRangeFault{f.name, f.offset, *value, f.max, f.min};
        }
    }
    return std::nullopt;
}

std::vector<ImageRangeFault> BringIntoRange(std::span<uint8_t> bytes, size_t first) {
    std::vector<ImageRangeFault> mended;
    for (const ImageField& f : ImageFields()) {
        const std::optional<unsigned> value = FieldValue(bytes, first, f);
        // Fields outside the window and fields already in range are left untouched and not
        // reported.
        if (!value || (*value <= f.max && *value >= f.min)) {
            continue;
        }
        mended.push_back(ImageRangeFault{f.name, f.offset, *value, f.max, f.min});
        // A mask keeps only its allowed bits: an input mute mask of 0x0105 becomes 0x0105 & 3 = 1.
        // A number goes to the limit it crossed: a sine step of 45 becomes 30, its max.
        const unsigned inRange = f.bits ? (*value & f.max) : (*value > f.max ? f.max : f.min);
        bytes[f.offset - first] = static_cast<uint8_t>(inRange & 0xFF);
        // The high byte is written only when it lies inside the span, the same rule FieldValue
        // used to read it.
        if (f.width == 2 && f.offset + 1 < first + bytes.size()) {
            bytes[f.offset + 1 - first] = static_cast<uint8_t>(inRange >> 8);
        }
    }
    return mended;
}
