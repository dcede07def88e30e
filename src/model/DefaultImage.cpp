/*
 * Builds the default parameter image once. A zeroed 928-byte image gets the preset name, then each
 * channel's name, PEQ bands at flat gain and fixed frequency codes, crossover filters, gain and a
 * link mask. Inputs also get the gate and flat GEQ; outputs get routing, mix levels, compressor
 * and limiter. DefaultImage hands out that same built image on every call.
 */
#include "DefaultImage.h"

#include "ByteIo.h"
#include "ImageCodec.h"

#include <string_view>

namespace {

constexpr std::array<uint16_t, kInputPeqBands> kInputPeqFreqs = {41, 71, 101, 140, 170, 200, 240, 270};
constexpr std::array<uint16_t, kOutputPeqBands> kOutputPeqFreqs = {31, 63, 95, 127, 158, 190, 222, 253, 285};
constexpr std::array<std::string_view, kChannelCount> kChannelNames = {"InA",  "InB",  "Out1", "Out2",
                                                                       "Out3", "Out4", "Out5", "Out6"};
constexpr uint16_t kGainZeroDb = 280;
constexpr uint16_t kEqGainFlat = 120;
constexpr uint8_t kDefaultQIndex = 35;

// Writes the characters with no terminator, and PutU8 drops any byte past the image; "Default
// Preset" is exactly 14 characters, so it fills the preset name field.
void PutText(UnitImage& image, size_t offset, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        PutU8(image, offset + i, static_cast<uint8_t>(text[i]));
    }
}

UnitImage BuildDefaultImage() {
    using namespace layout;
    // Fields never written below, such as polarity and delay, also stay zero.
    UnitImage image{}; // zero: leading word, mute, bypass, test signal and delay-unit words
    PutText(image, kPresetName, kDefaultPresetName);

    for (int ch = 0; ch < kChannelCount; ++ch) {
        PutText(image, NameOffset(ch), kChannelNames[static_cast<size_t>(ch)]); // rest stays zero
        const bool input = IsInput(ch);
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            PeqBand peq;
            peq.gain = kEqGainFlat;
            peq.freq = input ? kInputPeqFreqs[static_cast<size_t>(band)]
                             : kOutputPeqFreqs[static_cast<size_t>(band)];
            peq.q = kDefaultQIndex;
            peq.type = 0;
            WritePeqBand(image, PeqOffset(ch, band), peq);
        }
        WriteFilters(image, FiltersOffset(ch), CrossoverFilters{0, 300, 0, 0});
        PutLe16(image, GainOffset(ch), kGainZeroDb);
        // Position within its own side: InB (ch 1) gives 1 and Out3 (ch 4) gives 2, so Out3's link
        // mask is 1 << 2 = 4 and each channel is linked only to itself.
        const int sideIndex = input ? ch : ch - kInputCount;
        PutLe16(image, LinkMaskOffset(ch), static_cast<uint16_t>(1u << sideIndex));
        if (input) {
            WriteGate(image, GateOffset(ch), GateParams{0, 99, 99, 0});
            for (int band = 0; band < kGeqBands; ++band) {
                PutLe16(image, GeqOffset(ch, band), kEqGainFlat);
            }
        } else {
            // Odd outputs take InA, even ones InB.
            PutLe16(image, RoutingOffset(ch), static_cast<uint16_t>(sideIndex % 2 == 0 ? 1 : 2));
            PutLe16(image, MixOffset(ch, 0), kGainZeroDb);
            PutLe16(image, MixOffset(ch, 1), kGainZeroDb);
            WriteComp(image, CompOffset(ch), CompParams{0, 49, 499, 0, 220});
            WriteLimit(image, LimitOffset(ch), LimitParams{49, 499, 0, 220});
        }
    }
    return image;
}

} // namespace

const UnitImage& DefaultImage() {
    // A function-local static is built on the first call, only once even when first calls run
    // concurrently, and lasts until the program ends.
    static const UnitImage image = BuildDefaultImage();
    return image;
}
