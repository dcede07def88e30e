/*
 * Tests LUnitControl, a model that keeps a unit's settings as a byte image and reports changes
 * through a host. The SetterCases table pairs each setter call with the command code, the payload,
 * the append flag and the curve mark it should send, plus the image bytes it should leave at fixed
 * offsets. Every test builds a fresh RecordingHost and model, so the host's recorded commands and
 * curve marks belong to that test alone. The tests also cover getters reading fed images,
 * out-of-range arguments, CopyChannel within one side, and SerializeImage's fixed 16-byte prefix
 * followed by image bytes.
 */
#include "model/LUnitControl.h"

#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/ByteIo.h"
#include "model/DefaultImage.h"
#include "support/ChannelNumbers.h"

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Placed in SetterCase::curveMark when the setter must record no curve mark; -1 cannot be confused
// with any channel index used in these cases.
constexpr int kNoMark = -1;

using Bytes = std::vector<uint8_t>;

// One expected slice of the image after a setter: the bytes that must appear starting at offset.
struct Stored {
    size_t offset;
    Bytes bytes;
};

// One setter scenario. code and data are the command byte and payload the host should receive,
// append is the flag passed along with it, curveMark is the channel expected in host.curveMarks or
// kNoMark, and stored lists every image slice the call must write.
struct SetterCase {
    const char* what;
    std::function<void(LUnitControl&)> call;
    uint8_t code;
    Bytes data;
    bool append;
    int curveMark;
    std::vector<Stored> stored;
};

// Eight bytes, the name length these tests pass to SetChannelName; the channel-name case expects
// them stored verbatim at InB's name offset, 156.
const std::array<uint8_t, 8> kName = {'B', 'a', 's', 's', '1', '2', '3', '4'};

// Built anew on each call so every test runs against fresh lambdas. Payloads start with the
// channel index, then carry words low byte first: gain 0x0123 on Out2 sends {3, 0x23, 0x01} and
// stores 0x23, 0x01 at 488.
std::vector<SetterCase> SetterCases() {
    // Mute bits live in one word for inputs (896) and one for outputs (898, bit = channel - 2), so
    // Out3 sets 0x04 and InB sets 0x02; the InB value 5 is stored as a set bit. The matrix cases
    // change only the routing word: Out3 goes to 3 once InB is added, and Out1 goes from 1 to 0.
    // The link case sends one byte while the image keeps the whole word.
    return {
        {"gain",
         [](LUnitControl& m) { m.SetGain(Out2, 0x0123); },
         0x34,
         {3, 0x23, 0x01},
         false,
         kNoMark,
         {{488, {0x23, 0x01}}}},
        {"delay",
         [](LUnitControl& m) { m.SetDelay(InB, 0x1234); },
         0x38,
         {1, 0x34, 0x12},
         false,
         kNoMark,
         {{292, {0x34, 0x12}}}},
        {"polarity",
         [](LUnitControl& m) { m.SetPolarity(Out1, 1); },
         0x36,
         {2, 1},
         false,
         kNoMark,
         {{390, {1, 0}}}},
        {"mute output",
         [](LUnitControl& m) { m.SetMute(Out3, 1); },
         0x35,
         {4, 1},
         false,
         kNoMark,
         {{898, {0x04, 0}}}},
        {"mute input",
         [](LUnitControl& m) { m.SetMute(InB, 5); },
         0x35,
         {1, 5},
         false,
         kNoMark,
         {{896, {0x02, 0}}}},
        {"peq band with bypass",
         [](LUnitControl& m) {
             // Payload is channel, band, the first two band fields as little-endian words, the
             // last two as single bytes, then the bypass flag. Band 8 sets bit 8 of Out6's bypass
             // word at 914, which reads as 0x00, 0x01.
             m.SetPeqBand(Out6, 8, PeqBand{0x0102, 0x0120, 50, 3}, 1);
         },
         0x33,
         {7, 8, 0x02, 0x01, 0x20, 0x01, 50, 3, 1},
         false,
         Out6,
         {{864, {0x02, 0x01, 0x20, 0x01, 50, 3}}, {914, {0x00, 0x01}}}},
        {"geq band",
         [](LUnitControl& m) { m.SetGeqBand(InA, 30, 0xF0); },
         0x48,
         {0, 30, 0xF0, 0},
         false,
         InA,
         {{92, {0xF0, 0}}}},
        {"high-pass keeps the low-pass",
         [](LUnitControl& m) {
             // Only the first and third fields reach the payload. The image at 142 keeps its
             // default second word 0x012C (bytes 0x2C, 0x01) and a zero fourth byte, so 999 and 9
             // are ignored.
             m.SetHighPass(InA, CrossoverFilters{33, 999, 7, 9});
         },
         0x32,
         {0, 33, 0, 7},
         false,
         InA,
         {{142, {33, 0, 0x2C, 0x01, 7, 0}}}},
        {"low-pass keeps the high-pass",
         [](LUnitControl& m) {
             // Mirror of the high-pass case: only the second and fourth fields are used, and the
             // high-pass word and its byte stay zero.
             m.SetLowPass(Out2, CrossoverFilters{999, 0x0102, 9, 12});
         },
         0x31,
         {3, 0x02, 0x01, 12},
         false,
         Out2,
         {{410, {0, 0, 0x02, 0x01, 0, 12}}}},
        {"gate",
         [](LUnitControl& m) {
             // Gate and the parameter cases below send the channel followed by every field as a
             // little-endian word, and store those words unchanged in the channel's record.
             m.SetGate(InB, GateParams{1, 2, 3, 0x0104});
         },
         0x3E,
         {1, 1, 0, 2, 0, 3, 0, 4, 1},
         false,
         kNoMark,
         {{164, {1, 0, 2, 0, 3, 0, 4, 1}}}},
        {"compressor",
         [](LUnitControl& m) {
             // CompParams adds a fifth word; its record starts at 370 for Out1.
             m.SetComp(Out1, CompParams{15, 2, 3, 4, 0x0105});
         },
         0x30,
         {2, 15, 0, 2, 0, 3, 0, 4, 0, 5, 1},
         false,
         kNoMark,
         {{370, {15, 0, 2, 0, 3, 0, 4, 0, 5, 1}}}},
        {"limiter",
         [](LUnitControl& m) {
             // Limiter on Out4 (channel 5) writes its four words at 680.
             m.SetLimit(Out4, LimitParams{1, 2, 3, 4});
         },
         0x3F,
         {5, 1, 0, 2, 0, 3, 0, 4, 0},
         false,
         kNoMark,
         {{680, {1, 0, 2, 0, 3, 0, 4, 0}}}},
        {"matrix adds InB to Out3",
         [](LUnitControl& m) { m.SetMatrix(Out3, 1, 1); },
         0x3A,
         {4, 3},
         false,
         kNoMark,
         {{504, {3, 0}}}},
        {"matrix removes InA from Out1",
         [](LUnitControl& m) { m.SetMatrix(Out1, 0, 0); },
         0x3A,
         {2, 0},
         false,
         kNoMark,
         {{304, {0, 0}}}},
        {"mix",
         [](LUnitControl& m) { m.SetMix(Out2, 1, 0x0111); },
         0x41,
         {3, 1, 0x11, 0x01},
         false,
         kNoMark,
         {{408, {0x11, 0x01}}}},
        {"delay unit",
         [](LUnitControl& m) { m.SetDelayUnit(2); },
         0x15,
         {2},
         false,
         kNoMark,
         {{920, {2, 0}}}},
        {"link sends the low byte",
         [](LUnitControl& m) { m.SetLink(Out1, 0x0105); },
         0x3B,
         {2, 0x05},
         true,
         kNoMark,
         {{394, {0x05, 0x01}}}},
        {"channel name",
         [](LUnitControl& m) { m.SetChannelName(InB, kName); },
         0x3D,
         {1, 'B', 'a', 's', 's', '1', '2', '3', '4'},
         true,
         kNoMark,
         {{156, {'B', 'a', 's', 's', '1', '2', '3', '4'}}}},
    };
}

// Copies out the image range [offset, offset + size) and compares it with the expected bytes,
// naming the case and offset when it fails.
void ExpectStored(const LUnitControl& model, const SetterCase& c) {
    for (const Stored& s : c.stored) {
        const Bytes actual(model.GetImage().begin() + static_cast<std::ptrdiff_t>(s.offset),
                           model.GetImage().begin() + static_cast<std::ptrdiff_t>(s.offset + s.bytes.size()));
        EXPECT_EQ(actual, s.bytes) << c.what << " at " << s.offset;
    }
}

// Device id 9 is set so the test can check that it becomes the command's address.
TEST(Setters, StoreAtTheirOffsetAndSendOneCommand) {
    for (const SetterCase& c : SetterCases()) {
        RecordingHost host;
        host.deviceId = 9;
        LUnitControl model(host);
        c.call(model);
        ExpectStored(model, c);
        ASSERT_EQ(host.sent.size(), 1u) << c.what;
        const LCmd& sent = host.sent[0].command;
        EXPECT_EQ(sent.GetAddress(), 9) << c.what;
        EXPECT_EQ(sent.GetCommand(), c.code) << c.what;
        EXPECT_EQ(sent.GetData(), c.data) << c.what;
        EXPECT_EQ(host.sent[0].append, c.append) << c.what;
        // Curve marks are compared as a whole list, so a setter that marks twice, or marks when
        // kNoMark is given, fails.
        EXPECT_EQ(host.curveMarks,
                  c.curveMark == kNoMark ? std::vector<int>{} : std::vector<int>{c.curveMark})
            << c.what;
    }
}

// With uiUpdating set the model still writes the image and records curve marks, but it must send
// no command.
TEST(Setters, WhileUiUpdatingTheyStoreAndMarkButSendNothing) {
    for (const SetterCase& c : SetterCases()) {
        RecordingHost host;
        host.uiUpdating = true;
        LUnitControl model(host);
        c.call(model);
        ExpectStored(model, c);
        EXPECT_TRUE(host.sent.empty()) << c.what;
        EXPECT_EQ(host.curveMarks,
                  c.curveMark == kNoMark ? std::vector<int>{} : std::vector<int>{c.curveMark})
            << c.what;
    }
}

// The link masks' default is one bit per side position; only Out1's entry becomes 7, so every
// other mask keeps its default.
TEST(Setters, LinkChangesNoOtherChannelsMask) {
    RecordingHost host;
    LUnitControl model(host);
    model.SetLink(Out1, 0x07);
    EXPECT_EQ(model.GetLinkMasks(), (LinkMasks{1, 2, 7, 2, 4, 8, 16, 32}));
}

// InB's bypass word is 902: bands 2 and 7 give 0x04 | 0x80 = 0x84, and clearing band 2 leaves
// 0x80.
TEST(Setters, PeqBypassBitIsSetAndCleared) {
    RecordingHost host;
    LUnitControl model(host);
    model.SetPeqBand(InB, 2, PeqBand{}, 1);
    model.SetPeqBand(InB, 7, PeqBand{}, 1);
    EXPECT_EQ(GetLe16(model.GetImage(), 902), 0x84);
    model.SetPeqBand(InB, 2, PeqBand{}, 0);
    EXPECT_EQ(GetLe16(model.GetImage(), 902), 0x80);
    EXPECT_TRUE(model.IsPeqBypassed(InB, 7));
    EXPECT_FALSE(model.IsPeqBypassed(InB, 2));
    // The last payload byte is the bypass flag, so the most recent call (band 2 with bypass 0)
    // ends in 0.
    EXPECT_EQ(host.sent.back().command.GetData().back(), 0);
}

// These setters only touch the image. The EQ bypass mask is one word per side (inputs 922, outputs
// 924), so InA reads what InB wrote and Out6 reads what Out3 wrote.
TEST(Setters, BypassMasksAndPresetFlagsStoreWithoutSending) {
    RecordingHost host;
    LUnitControl model(host);
    model.SetEqBypassMask(InB, 0x02);
    model.SetEqBypassMask(Out3, 0x21);
    model.SetGeqBypassMask(0x03);
    model.SetPresetUsed(19);
    // An out-of-range preset number must be ignored, leaving only preset 19 marked as used.
    model.SetPresetUsed(20); // no such preset
    EXPECT_EQ(GetLe16(model.GetImage(), 922), 0x02);
    EXPECT_EQ(GetLe16(model.GetImage(), 924), 0x21);
    EXPECT_EQ(GetLe16(model.GetImage(), 926), 0x03);
    EXPECT_EQ(model.GetEqBypassMask(InA), 0x02);
    EXPECT_EQ(model.GetEqBypassMask(Out6), 0x21);
    EXPECT_EQ(model.GetGeqBypassMask(), 0x03);
    EXPECT_TRUE(model.IsPresetUsed(19));
    EXPECT_FALSE(model.IsPresetUsed(18));
    EXPECT_TRUE(host.sent.empty());
}

// Covers channel 8 and -1, PEQ band 8 on an input and band 9 on an output, GEQ on an output or at
// band 31, the gate on an output, the compressor and mix on an input, and matrix input 2. Each
// call must leave the image untouched.
TEST(Setters, ArgumentsOutsideTheirRangeChangeAndSendNothing) {
    RecordingHost host;
    LUnitControl model(host);
    const std::function<void(LUnitControl&)> calls[] = {
        [](LUnitControl& m) { m.SetGain(8, 1); },
        [](LUnitControl& m) { m.SetDelay(-1, 1); },
        [](LUnitControl& m) { m.SetMute(8, 1); },
        [](LUnitControl& m) { m.SetPeqBand(InA, 8, PeqBand{}, 1); },
        [](LUnitControl& m) { m.SetPeqBand(Out1, 9, PeqBand{}, 1); },
        [](LUnitControl& m) { m.SetPeqBand(Out1, -1, PeqBand{}, 1); },
        [](LUnitControl& m) { m.SetGeqBand(Out1, 0, 1); },
        [](LUnitControl& m) { m.SetGeqBand(InA, 31, 1); },
        [](LUnitControl& m) { m.SetGate(Out1, GateParams{}); },
        [](LUnitControl& m) { m.SetComp(InB, CompParams{}); },
        [](LUnitControl& m) { m.SetLimit(8, LimitParams{}); },
        [](LUnitControl& m) { m.SetMatrix(Out1, 2, 1); },
        [](LUnitControl& m) { m.SetMix(InA, 0, 1); },
        [](LUnitControl& m) { m.SetLink(8, 1); },
        [](LUnitControl& m) { m.SetChannelName(-1, kName); },
        [](LUnitControl& m) { m.SetEqBypassMask(8, 1); },
    };
    for (const auto& call : calls) {
        call(model);
    }
    // The image must still match DefaultImage byte for byte after every call, so no partial write
    // slipped through.
    EXPECT_EQ(model.GetImage(), DefaultImage());
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(host.curveMarks.empty());
}

// Values beyond the code tables are neither clamped nor rejected: each is stored and sent exactly
// as passed in.
TEST(Setters, CodesOutsideTheirTablesAreStoredAndSentAsGiven) {
    RecordingHost host;
    LUnitControl model(host);
    model.SetPeqBand(InA, 0, PeqBand{120, 170, 101, 9}, 0);
    model.SetHighPass(Out1, CrossoverFilters{0, 0, 21, 0});
    model.SetComp(Out2, CompParams{16, 0, 0, 0, 0});
    model.SetDelayUnit(3);
    EXPECT_EQ(model.GetPeqBand(InA, 0), (PeqBand{120, 170, 101, 9}));
    EXPECT_EQ(model.GetFilters(Out1).hpSlope, 21);
    EXPECT_EQ(model.GetComp(Out2).ratio, 16);
    EXPECT_EQ(model.GetDelayUnit(), 3);
    ASSERT_EQ(host.sent.size(), 4u);
    // Channel 0, band 0, words 120 and 170 little-endian, bytes 101 and 9, then bypass 0.
    EXPECT_EQ(host.sent[0].command.GetData(), (Bytes{0, 0, 120, 0, 170, 0, 101, 9, 0}));
    // Out1 is channel 2; the high-pass word is 0 and the slope byte 21 follows it.
    EXPECT_EQ(host.sent[1].command.GetData(), (Bytes{2, 0, 0, 21}));
    EXPECT_EQ(host.sent[2].command.GetData().at(1), 16);
    EXPECT_EQ(host.sent[3].command.GetData(), (Bytes{3}));
}

// ---- getters ---------------------------------------------------------------------------------

TEST(Getters, ReadTheirFieldsAtTheLayoutsOffsets) {
    RecordingHost host;
    LUnitControl model(host);
    // An image whose fields hold in-range values is fed in, and each getter is then checked
    // against the raw bytes at its offset.
    const UnitImage img = InRangePattern();
    FeedImage(model, img);
    struct WordCase {
        const char* what;
        uint16_t actual;
        size_t offset;
    };
    // Each entry records a getter's result next to the image offset its word is read from, for
    // example InA's gain at 148.
    const WordCase words[] = {
        {"GetGain InA", model.GetGain(InA), 148},
        {"GetGain Out6", model.GetGain(Out6), 888},
        {"GetDelay InB", model.GetDelay(InB), 292},
        {"GetDelay Out2", model.GetDelay(Out2), 492},
        {"GetLinkMask InA", model.GetLinkMask(InA), 154},
        {"GetLinkMask InB", model.GetLinkMask(InB), 294},
        {"GetLinkMask Out1", model.GetLinkMask(Out1), 394},
        {"GetLinkMask Out6", model.GetLinkMask(Out6), 894},
        {"GetRoutingMask Out1", model.GetRoutingMask(Out1), 304},
        {"GetRoutingMask Out6", model.GetRoutingMask(Out6), 804},
        {"GetMixGain Out1 InA", model.GetMixGain(Out1, 0), 306},
        {"GetMixGain Out1 InB", model.GetMixGain(Out1, 1), 308},
        {"GetMixGain Out6 InB", model.GetMixGain(Out6, 1), 808},
        {"GetGeqBand InA 0", model.GetGeqBand(InA, 0), 32},
        {"GetGeqBand InB 30", model.GetGeqBand(InB, 30), 232},
        {"GetDelayUnit", model.GetDelayUnit(), 920},
        {"GetEqBypassMask InB", model.GetEqBypassMask(InB), 922},
        {"GetEqBypassMask Out3", model.GetEqBypassMask(Out3), 924},
        {"GetGeqBypassMask", model.GetGeqBypassMask(), 926},
        {"GetTestMode", model.GetTestMode(), 916},
        {"GetSineIndex", model.GetSineIndex(), 918},
    };
    for (const WordCase& w : words) {
        EXPECT_EQ(w.actual, Le16(img, w.offset)) << w.what;
    }
    // Rebuilds a band from six bytes at offset o: two little-endian words followed by two single
    // bytes.
    auto peqAt = [&](size_t o) { return PeqBand{Le16(img, o), Le16(img, o + 2), img[o + 4], img[o + 5]}; };
    EXPECT_EQ(model.GetPeqBand(InA, 0), peqAt(94));
    EXPECT_EQ(model.GetPeqBand(InB, 7), peqAt(276));
    EXPECT_EQ(model.GetPeqBand(Out6, 8), peqAt(864));
    EXPECT_EQ(model.GetFilters(InB), (CrossoverFilters{Le16(img, 282), Le16(img, 284), img[286], img[287]}));
    EXPECT_EQ(model.GetFilters(Out1), (CrossoverFilters{Le16(img, 310), Le16(img, 312), img[314], img[315]}));
    EXPECT_EQ(model.GetGate(InB),
              (GateParams{Le16(img, 164), Le16(img, 166), Le16(img, 168), Le16(img, 170)}));
    EXPECT_EQ(model.GetComp(Out6),
              (CompParams{Le16(img, 870), Le16(img, 872), Le16(img, 874), Le16(img, 876), Le16(img, 878)}));
    EXPECT_EQ(model.GetLimit(Out3),
              (LimitParams{Le16(img, 580), Le16(img, 582), Le16(img, 584), Le16(img, 586)}));

    // Mute bits come from 896 for channels 0 and 1 and from 898 for outputs at bit ch - 2; each
    // channel's PEQ bypass word sits at 900 + 2 * ch, and the loop checks every band that channel
    // has.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const uint16_t muteMask = Le16(img, ch < 2 ? 896 : 898);
        const int bit = ch < 2 ? ch : ch - 2;
        EXPECT_EQ(model.IsMuted(ch), ((muteMask >> bit) & 1) != 0) << ch;
        const uint16_t bypass = Le16(img, 900 + 2 * static_cast<size_t>(ch));
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            EXPECT_EQ(model.IsPeqBypassed(ch, band), ((bypass >> band) & 1) != 0) << ch << " band " << band;
        }
    }
    // The name getters must return views that point into the model's image, not copies, so
    // comparing pointers is enough.
    EXPECT_EQ(model.GetChannelName(Out6).data(), model.GetImage().data() + 796);
    EXPECT_EQ(model.GetChannelName(InB).data(), model.GetImage().data() + 156);
    EXPECT_EQ(model.GetPresetName().data(), model.GetImage().data() + 2);
}

// uiUpdating keeps the setter from sending. 0x0200 has a zero low byte, so getting 1 shows that
// the whole word is tested.
TEST(Getters, PolarityIsOneForAnyNonZeroWord) {
    RecordingHost host;
    LUnitControl model(host);
    host.uiUpdating = true;
    model.SetPolarity(InA, 0x0200);
    EXPECT_EQ(model.GetPolarity(InA), 1);
    EXPECT_EQ(model.GetPolarity(InB), 0);
}

TEST(Getters, DefaultImageAccessors) {
    RecordingHost host;
    LUnitControl model(host);
    // These values come from the model's built-in default image, before anything has been fed in.
    EXPECT_EQ(model.GetLinkMask(InB), 2);
    EXPECT_EQ(model.GetLinkMask(Out3), 4);
    EXPECT_EQ(model.GetRoutingMask(Out1), 1);
    EXPECT_EQ(model.GetRoutingMask(Out2), 2);
    EXPECT_EQ(model.GetMixGain(Out1, 0), 280);
    EXPECT_EQ(model.GetDelayUnit(), 0);
    EXPECT_EQ(model.GetTestMode(), 0);
    EXPECT_EQ(model.GetSineIndex(), 0);
    EXPECT_EQ(model.GetEqBypassMask(InA), 0);
    EXPECT_EQ(model.GetEqBypassMask(Out1), 0);
    EXPECT_EQ(model.GetGeqBypassMask(), 0);
    const auto name = model.GetChannelName(Out6);
    // Only the first four bytes are compared, because the rest of the name field is not checked
    // here.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(name.data()), 4), "Out6");
    const auto preset = model.GetPresetName();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(preset.data()), preset.size()),
              "Default Preset");
}

// The default-band getters read a fixed default table, not the image, so the edits above leave
// them unchanged. Out-of-range requests (band 8 on an input, GEQ on an output) read zero.
TEST(Getters, DefaultBandsIgnoreEdits) {
    RecordingHost host;
    LUnitControl model(host);
    model.SetPeqBand(InA, 3, PeqBand{1, 2, 3, 4}, 0);
    model.SetGeqBand(InB, 5, 7);
    EXPECT_EQ(model.GetDefaultPeqBand(InA, 3), (PeqBand{120, 140, 35, 0}));
    EXPECT_EQ(model.GetDefaultPeqBand(Out6, 8), (PeqBand{120, 285, 35, 0}));
    EXPECT_EQ(model.GetDefaultPeqBand(Out1, 0), (PeqBand{120, 31, 35, 0}));
    EXPECT_EQ(model.GetDefaultGeqBand(InB, 5), 120);
    EXPECT_EQ(model.GetDefaultPeqBand(InA, 8), (PeqBand{0, 0, 0, 0}));
    EXPECT_EQ(model.GetDefaultGeqBand(Out1, 0), 0);
}

// Every getter returns zero, false, or a zero-filled value for an index outside its range instead
// of reading another field.
TEST(Getters, ArgumentsOutsideTheirRangeReadZero) {
    RecordingHost host;
    LUnitControl model(host);
    EXPECT_EQ(model.GetGain(8), 0);
    EXPECT_EQ(model.GetLinkMask(-1), 0);
    EXPECT_EQ(model.GetRoutingMask(InA), 0);
    EXPECT_EQ(model.GetMixGain(Out1, 2), 0);
    EXPECT_EQ(model.GetGeqBand(Out1, 0), 0);
    EXPECT_EQ(model.GetPeqBand(InA, 8), (PeqBand{0, 0, 0, 0}));
    EXPECT_FALSE(model.IsPeqBypassed(Out1, 9));
    EXPECT_EQ(model.GetGate(Out1), (GateParams{0, 0, 0, 0}));
    EXPECT_EQ(model.GetComp(InA), (CompParams{0, 0, 0, 0, 0}));
    EXPECT_EQ(model.GetChannelName(8)[0], 0);
    EXPECT_FALSE(model.IsPresetUsed(-1));
    EXPECT_EQ(model.GetStoredPreset(0)[0], 0);
}

// ---- channel copy ----------------------------------------------------------------------------

void SetBit(UnitImage& img, size_t offset, int bit, bool on) {
    // Sets or clears one bit in the test's own copy of a little-endian word, then writes the word
    // back low byte first.
    uint16_t w = Le16(img, offset);
    w = on ? static_cast<uint16_t>(w | (1u << bit)) : static_cast<uint16_t>(w & ~(1u << bit));
    img[offset] = static_cast<uint8_t>(w & 0xFF);
    img[offset + 1] = static_cast<uint8_t>(w >> 8);
}

TEST(CopyChannel, InputCopiesProcessingButNotNameOrLink) {
    RecordingHost host;
    LUnitControl model(host);
    FeedImage(model, PatternImage());
    UnitImage expected = model.GetImage();
    // InA: record 16..155, InB 156..295.
    std::copy(expected.begin() + 16 + 8, expected.begin() + 16 + 138, expected.begin() + 156 + 8);
    // InA's PEQ bypass word (900) is copied over InB's (902).
    expected[902] = expected[900];
    expected[903] = expected[901];
    // InB's mute bit and EQ bypass bit (bit 1) take the values of InA's bit 0.
    SetBit(expected, 896, 1, (Le16(expected, 896) & 1) != 0);
    SetBit(expected, 922, 1, (Le16(expected, 922) & 1) != 0);

    EXPECT_TRUE(model.CopyChannel(InA, InB));
    EXPECT_EQ(model.GetImage(), expected);
    // Copying a channel only edits the image; it sends no commands.
    EXPECT_TRUE(host.sent.empty());
}

TEST(CopyChannel, OutputKeepsNameRoutingMixAndLink) {
    RecordingHost host;
    LUnitControl model(host);
    FeedImage(model, PatternImage(1));
    // Unlinked, and the source's mute and bypass bits differ from the destination's.
    host.uiUpdating = true;
    // Giving every channel just its own side bit leaves them all unlinked, so the copy must not be
    // treated as a linked edit.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        model.SetLink(ch, SideBit(ch));
    }
    model.SetEqBypassMask(Out1, 0x01);
    model.SetMute(Out1, 1);
    model.SetMute(Out4, 0);
    UnitImage expected = model.GetImage();
    // Output records are 100 bytes. The copy covers bytes 14 to 97, which skips the name, routing
    // word and mix gains at the front and the link word at 98 to 99.
    const size_t src = 296, dst = 596; // Out1, Out4
    std::copy(expected.begin() + src + 14, expected.begin() + src + 98, expected.begin() + dst + 14);
    // Out1's bypass word (904) is copied over Out4's (910).
    expected[910] = expected[904];
    expected[911] = expected[905];
    // Out4 is output bit 3; the source has both the mute bit and the EQ bypass bit set, so both
    // are set here.
    SetBit(expected, 898, 3, true);
    SetBit(expected, 924, 3, true);

    EXPECT_TRUE(model.CopyChannel(Out1, Out4));
    EXPECT_EQ(model.GetImage(), expected);
    EXPECT_TRUE(host.sent.empty());
}

TEST(CopyChannel, SameChannelOrOtherSideChangesNothing) {
    RecordingHost host;
    LUnitControl model(host);
    FeedImage(model, PatternImage());
    const UnitImage before = model.GetImage();
    // Copying a channel onto itself reports success and changes nothing. Mixing an input with an
    // output, or naming channel 8, reports failure.
    EXPECT_TRUE(model.CopyChannel(Out2, Out2));
    EXPECT_FALSE(model.CopyChannel(InA, Out1));
    EXPECT_FALSE(model.CopyChannel(Out1, InB));
    EXPECT_FALSE(model.CopyChannel(Out1, 8));
    EXPECT_EQ(model.GetImage(), before);
}

// ---- preset file content ---------------------------------------------------------------------

TEST(SerializeImage, IdentityThenImageBytes2To915) {
    RecordingHost host;
    LUnitControl model(host);
    FeedImage(model, PatternImage());
    const std::vector<uint8_t> out = model.SerializeImage();
    // 930 bytes = the 16-byte identity string + 914 image bytes, taken from offset 2 up to and
    // including 915.
    ASSERT_EQ(out.size(), 930u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(out.data()), 16), "****NarvoV020***");
    EXPECT_TRUE(std::equal(out.begin() + 16, out.end(), model.GetImage().begin() + 2));

    // After LoadDefaults the preset name, which sits at image offset 2, follows the identity
    // string directly.
    model.LoadDefaults();
    const std::vector<uint8_t> def = model.SerializeImage();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(def.data()), 30),
              "****NarvoV020***Default Preset");
}

} // namespace
