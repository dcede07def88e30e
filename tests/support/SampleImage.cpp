#include "support/SampleImage.h"

#include "model/ByteIo.h"
#include "model/DefaultImage.h"
#include "model/ImageCodec.h"

#include <array>
#include <cstddef>

namespace {

using namespace layout;

constexpr std::array<std::string_view, kChannelCount> kNames = {"Stage L", "Stage R", "Sub L", "Sub R",
                                                                "Mid L",   "Mid R",   "Top L", "Top R"};

// Link groups: the inputs together, Out1 with Out2, Out3 with Out4 and Out5 with Out6. A group's
// leader holds the members' bits, the members hold none.
constexpr std::array<uint16_t, kChannelCount> kLinkMasks = {0b11, 0, 0b000011, 0, 0b001100, 0, 0b110000, 0};
// Outputs: both inputs, then InA or InB, crossed from the default.
constexpr std::array<uint16_t, kOutputCount> kRouting = {3, 1, 2, 3, 2, 1};

constexpr uint16_t kInputMutes = 0b10;      // InB
constexpr uint16_t kOutputMutes = 0b100010; // Out2 and Out6
constexpr uint16_t kInputEqOff = 0b10;      // InB
constexpr uint16_t kOutputEqOff = 0b1000;   // Out4
constexpr uint16_t kGeqOff = 0b10;          // InB
constexpr uint16_t kInABandsOff = 0b100100; // bands 3 and 6
constexpr uint16_t kOut3BandsOff = 0b10;    // band 2
constexpr uint16_t kDelayUnitMs = 1;

// The text, then `fill` up to the field's width.
void PutText(UnitImage& image, size_t offset, size_t width, std::string_view text, uint8_t fill) {
    for (size_t i = 0; i < width; ++i) {
        PutU8(image, offset + i, i < text.size() ? static_cast<uint8_t>(text[i]) : fill);
    }
}

// A low shelf, peaks, one all-pass and a high shelf: the filter types (LP/HP) would pull the
// sum far below the charts.
uint8_t PeqTypeFor(int band, int bands) {
    constexpr uint8_t kPeak = 0, kLowShelf = 1, kHighShelf = 2, kAllPass = 7;
    if (band == 0) {
        return kLowShelf;
    }
    if (band == bands - 1) {
        return kHighShelf;
    }
    return band == bands / 2 ? kAllPass : kPeak;
}

uint16_t U16(int value) {
    return static_cast<uint16_t>(value);
}

void ShapeChannel(UnitImage& image, int ch) {
    const int side = IsInput(ch) ? ch : ch - kInputCount;
    // Channel names end with zero bytes, as in the default image.
    PutText(image, NameOffset(ch), kChannelNameBytes, kNames[static_cast<size_t>(ch)], 0);
    for (int band = 0; band < PeqBandCount(ch); ++band) {
        PeqBand peq = ReadPeqBand(image, PeqOffset(ch, band));
        peq.gain = U16(120 + ((band * 37 + ch * 11) % 121) - 60); // -6 dB to +6 dB
        peq.freq = U16(peq.freq + 4 + ch);
        peq.q = static_cast<uint8_t>(20 + 5 * band + ch);
        peq.type = PeqTypeFor(band, PeqBandCount(ch));
        WritePeqBand(image, PeqOffset(ch, band), peq);
    }
    WriteFilters(image, FiltersOffset(ch),
                 CrossoverFilters{U16(30 + 8 * ch), U16(280 - 6 * ch), static_cast<uint8_t>(1 + ch),
                                  static_cast<uint8_t>(4 + 2 * ch)});
    PutLe16(image, GainOffset(ch), U16(IsInput(ch) ? 250 + 10 * ch : 230 + 15 * side));
    PutLe16(image, PolarityOffset(ch), U16(side % 2));
    PutLe16(image, DelayOffset(ch), U16(96 + 480 * ch));
    PutLe16(image, LinkMaskOffset(ch), kLinkMasks[static_cast<size_t>(ch)]);
    if (IsInput(ch)) {
        for (int band = 0; band < kGeqBands; ++band) {
            PutLe16(image, GeqOffset(ch, band), U16(120 + ((band * 13 + ch * 7) % 81) - 40));
        }
        WriteGate(image, GateOffset(ch), GateParams{U16(5 + ch), U16(200 + ch), U16(50 + ch), U16(40 + ch)});
    } else {
        PutLe16(image, RoutingOffset(ch), kRouting[static_cast<size_t>(side)]);
        PutLe16(image, MixOffset(ch, 0), U16(270 - 20 * side));
        PutLe16(image, MixOffset(ch, 1), U16(250 - 10 * side));
        WriteComp(image, CompOffset(ch), CompParams{U16(1 + side), U16(20 + side), U16(300 + side), 3, 180});
        WriteLimit(image, LimitOffset(ch), LimitParams{U16(10 + side), U16(250 + side), 2, U16(200 + side)});
    }
}

} // namespace

UnitImage SampleImage() {
    // The default's band frequencies are spread over the range; each moves from there.
    UnitImage image = DefaultImage();
    // Preset names end with blanks, as the processor stores a name it is given.
    PutText(image, kPresetName, kPresetNameBytes, kSampleImagePresetName, ' ');
    for (int ch = 0; ch < kChannelCount; ++ch) {
        ShapeChannel(image, ch);
    }
    PutLe16(image, kInputMuteMask, kInputMutes);
    PutLe16(image, kOutputMuteMask, kOutputMutes);
    PutLe16(image, BandBypassOffset(0), kInABandsOff);
    PutLe16(image, BandBypassOffset(4), kOut3BandsOff);
    PutLe16(image, kDelayUnit, kDelayUnitMs);
    PutLe16(image, kInputEqBypass, kInputEqOff);
    PutLe16(image, kOutputEqBypass, kOutputEqOff);
    PutLe16(image, kGeqBypass, kGeqOff);
    return image;
}
