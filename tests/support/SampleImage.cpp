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

// Every value a link group shares (what a channel copy copies: the processing values, the mute,
// equaliser bypass and band bypass bits, and the graphic-equaliser bypass) is equal in all its
// members, as a processor holds it: each member takes its leader's values. Names, routing and mix
// stay each channel's own.
constexpr uint16_t kInputMutes = 0;         // the inputs are heard
constexpr uint16_t kOutputMutes = 0b110000; // Out5 and Out6
constexpr uint16_t kInputEqOff = 0;
constexpr uint16_t kOutputEqOff = 0b1100;     // Out3 and Out4
constexpr uint16_t kGeqOff = 0b11;            // both inputs: the graphic equaliser is not used
constexpr uint16_t kInputBandsOff = 0b100100; // InA and InB: bands 3 and 6
constexpr uint16_t kMidBandsOff = 0b10;       // Out3 and Out4: band 2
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

// The first channel of ch's link group, whose values the group's members share.
int LeaderOf(int ch) {
    const int first = IsInput(ch) ? 0 : kInputCount;
    for (int k = first; k < ch; ++k) {
        if ((kLinkMasks[static_cast<size_t>(k)] & (1u << (ch - first))) != 0) {
            return k;
        }
    }
    return ch;
}

void ShapeChannel(UnitImage& image, int ch) {
    const int side = IsInput(ch) ? ch : ch - kInputCount;
    // The shared values come from the group's leader g.
    const int g = LeaderOf(ch);
    const int gSide = IsInput(g) ? g : g - kInputCount;
    // Channel names end with zero bytes, as in the default image.
    PutText(image, NameOffset(ch), kChannelNameBytes, kNames[static_cast<size_t>(ch)], 0);
    for (int band = 0; band < PeqBandCount(ch); ++band) {
        PeqBand peq = ReadPeqBand(DefaultImage(), PeqOffset(g, band));
        peq.gain = U16(120 + ((band * 37 + g * 11) % 121) - 60); // -6 dB to +6 dB
        peq.freq = U16(peq.freq + 4 + g);
        peq.q = static_cast<uint8_t>(20 + 5 * band + g);
        peq.type = PeqTypeFor(band, PeqBandCount(g));
        WritePeqBand(image, PeqOffset(ch, band), peq);
    }
    WriteFilters(image, FiltersOffset(ch),
                 CrossoverFilters{U16(30 + 8 * g), U16(280 - 6 * g), static_cast<uint8_t>(1 + g),
                                  static_cast<uint8_t>(4 + 2 * g)});
    PutLe16(image, GainOffset(ch), U16(IsInput(g) ? 250 + 10 * g : 230 + 15 * gSide));
    PutLe16(image, PolarityOffset(ch), U16(gSide / 2 % 2)); // Out3 and Out4 inverted
    PutLe16(image, DelayOffset(ch), U16(96 + 480 * g));
    PutLe16(image, LinkMaskOffset(ch), kLinkMasks[static_cast<size_t>(ch)]);
    if (IsInput(ch)) {
        for (int band = 0; band < kGeqBands; ++band) {
            PutLe16(image, GeqOffset(ch, band), U16(120 + ((band * 13 + g * 7) % 81) - 40));
        }
        WriteGate(image, GateOffset(ch), GateParams{U16(5 + g), U16(200 + g), U16(50 + g), U16(40 + g)});
    } else {
        PutLe16(image, RoutingOffset(ch), kRouting[static_cast<size_t>(side)]);
        PutLe16(image, MixOffset(ch, 0), U16(270 - 20 * side));
        PutLe16(image, MixOffset(ch, 1), U16(250 - 10 * side));
        WriteComp(image, CompOffset(ch),
                  CompParams{U16(1 + gSide), U16(20 + gSide), U16(300 + gSide), 3, 180});
        WriteLimit(image, LimitOffset(ch),
                   LimitParams{U16(10 + gSide), U16(250 + gSide), 2, U16(200 + gSide)});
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
    for (int ch : {0, 1}) {
        PutLe16(image, BandBypassOffset(ch), kInputBandsOff);
    }
    for (int ch : {4, 5}) {
        PutLe16(image, BandBypassOffset(ch), kMidBandsOff);
    }
    PutLe16(image, kDelayUnit, kDelayUnitMs);
    PutLe16(image, kInputEqBypass, kInputEqOff);
    PutLe16(image, kOutputEqBypass, kOutputEqOff);
    PutLe16(image, kGeqBypass, kGeqOff);
    return image;
}
