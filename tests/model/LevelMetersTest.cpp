/*
 * Tests the level-meter code, which turns a device reply into meter positions. A reply packs each
 * level as three bytes of a 32-bit float, followed by a 16-bit activity mask at bytes 36 and 37.
 * DecodeLevelReply unpacks the values and the mask. LevelSegments maps a value to a lit-segment
 * count for each meter kind. ApplyLevelReply turns a reply plus the chosen page channels and
 * compressor ratios into an ordered list of name and position writes, and ClearMeterPositions
 * zeroes every known meter once.
 */
#include "model/LevelMeters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reply data with every level at `fill` and no activity.
std::vector<std::uint8_t> MakeReply(float fill = 0.0F) {
    // Each float keeps only its top three bytes, stored in the order bits 16-23, bits 24-31, bits
    // 8-15; bits 0-7 are dropped.
    std::vector<std::uint8_t> data(kLevelReplySize, 0);
    for (int i = 0; i < kLevelValueCount; ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(fill);
        data[3 * i] = static_cast<std::uint8_t>(bits >> 16);
        data[3 * i + 1] = static_cast<std::uint8_t>(bits >> 24);
        data[3 * i + 2] = static_cast<std::uint8_t>(bits >> 8);
    }
    return data;
}

void SetValue(std::vector<std::uint8_t>& data, int index, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    data[3 * index] = static_cast<std::uint8_t>(bits >> 16);
    data[3 * index + 1] = static_cast<std::uint8_t>(bits >> 24);
    data[3 * index + 2] = static_cast<std::uint8_t>(bits >> 8);
}

void SetMask(std::vector<std::uint8_t>& data, std::uint16_t mask) {
    // The activity mask is stored low byte first at bytes 36 and 37, right after the packed
    // values.
    data[36] = static_cast<std::uint8_t>(mask & 0xFF);
    data[37] = static_cast<std::uint8_t>(mask >> 8);
}

// Last position written to each name (what the widgets show after the reply).
std::map<std::string, int> Shown(const std::vector<MeterPosition>& list) {
    // A reply can write the same name more than once; later writes overwrite earlier ones here,
    // just as they would on the widget.
    std::map<std::string, int> shown;
    for (const MeterPosition& p : list) {
        shown[std::string(p.name)] = p.position;
    }
    return shown;
}

LevelMeterInputs AllRatiosActive() {
    LevelMeterInputs in;
    // Ratio index 5 lets every compressor lamp follow its mask bit; index 0 (1:1) keeps the lamp
    // dark.
    in.compRatioIndex.fill(5);
    return in;
}

TEST(LevelMetersTest, DecodesTheThreeLevelBytes) {
    struct Case {
        std::uint8_t b0, b1, b2;
        float value;
    };
    // For example {0x80, 0x3F, 0x00} rebuilds bits 0x3F800000, which is 1.0.
    const Case cases[] = {
        {0x80, 0x3F, 0x00, 1.0F},
        {0x00, 0x40, 0x00, 2.0F},
        {0x00, 0x3F, 0x00, 0.5F},
        {0x00, 0x00, 0x00, 0.0F},
        // The third byte holds bits 8 to 15 of the single.
        {0x80, 0x3F, 0x01, std::bit_cast<float>(std::uint32_t{0x3F800100})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeLevelValue(c.b0, c.b1, c.b2), c.value)
            << int(c.b0) << ' ' << int(c.b1) << ' ' << int(c.b2);
    }
}

TEST(LevelMetersTest, DecodesValuesInReplyOrderAndTheMask) {
    std::vector<std::uint8_t> data = MakeReply();
    for (int i = 0; i < kLevelValueCount; ++i) {
        SetValue(data, i, static_cast<float>(i + 1));
    }
    SetMask(data, 0xA5C3);
    const auto reply = DecodeLevelReply(data);
    ASSERT_TRUE(reply);
    for (int i = 0; i < kLevelValueCount; ++i) {
        EXPECT_EQ(reply->values[i], static_cast<float>(i + 1)) << i;
    }
    EXPECT_EQ(reply->activityMask, 0xA5C3);
}

TEST(LevelMetersTest, SegmentsForLevels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int input;
        int output;
    };
    // Input meters have 9 thresholds and output meters 8, so the same value lights one more input
    // segment. Values that are negative, NaN or below the lowest step light nothing, and any value
    // above the top threshold lights the whole meter.
    const Case cases[] = {
        {1.0F, 8, 7},                    // 0 dB
        {2.0F, 9, 8},                    // +6 dB
        {0.5F, 7, 6},                    // -6 dB
        {0.0F, 0, 0},                    // silence is -140 dB
        {-0.0F, 0, 0},                   // so is a negative zero
        {6e-4F, 1, 1},                   // -64.4 dB: just above the lowest step
        {5e-4F, 0, 0},                   // -66 dB
        {0.05623F, 4, 2},                // -25 dB
        {1.01F, 9, 8},                   // just above 0 dB lights everything
        {1000.0F, 9, 8},                 // no more segments than the meter has
        {inf, 9, 8},      {-1.0F, 0, 0}, // not a level: nothing lit
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelSegments(c.value, MeterKind::InputLevel), c.input) << c.value;
        EXPECT_EQ(LevelSegments(c.value, MeterKind::OutputLevel), c.output) << c.value;
    }
    EXPECT_EQ(LevelThresholds(MeterKind::InputLevel).size(), 9U);
    EXPECT_EQ(LevelThresholds(MeterKind::OutputLevel).size(), 8U);
    EXPECT_EQ(MeterMaximum(MeterKind::InputLevel), 9);
    EXPECT_EQ(MeterMaximum(MeterKind::OutputLevel), 8);
    EXPECT_EQ(MeterMaximum(MeterKind::Lamp), 1);
}

TEST(LevelMetersTest, ReplySetsEveryMeterOfItsChannel) {
    std::vector<std::uint8_t> data = MakeReply();
    // Value indices 0 and 1 are InA and InB, and 4 to 9 are Out1 to Out6.
    SetValue(data, 0, 1.0F); // InA: 8
    SetValue(data, 1, 0.5F); // InB: 7
    SetValue(data, 4, 2.0F); // Out1: 8
    SetValue(data, 5, 1.0F); // Out2: 7
    SetValue(data, 6, 0.5F); // Out3: 6
    SetValue(data, 9, 0.0F); // Out6: 0
    const auto shown = Shown(ApplyLevelReply(data, AllRatiosActive()));

    // Every meter family of a channel shows that channel's count: 1.0 gives 8 on an input and 7 on
    // an output.
    for (const char* family : {"pbLevel", "pbLevelBackup", "pbLevelGate"}) {
        EXPECT_EQ(shown.at(std::string(family) + "InA"), 8) << family;
        EXPECT_EQ(shown.at(std::string(family) + "InB"), 7) << family;
    }
    for (const char* family : {"pbLevel", "pbLevelBackup", "pbLevelComp", "pbLevelLimit"}) {
        const std::string f(family);
        EXPECT_EQ(shown.at(f + "Out1"), 8) << family;
        EXPECT_EQ(shown.at(f + "Out2"), 7) << family;
        EXPECT_EQ(shown.at(f + "Out3"), 6) << family;
        EXPECT_EQ(shown.at(f + "Out6"), 0) << family;
    }
    // Defaults: the gate page shows InA, the compressor and limiter pages Out1.
    EXPECT_EQ(shown.at("pbLevelGateIn"), 8);
    // With the default inputs, the compressor and limiter page meters follow Out1, whose value 2.0
    // gives 8.
    EXPECT_EQ(shown.at("pbLevelCompOut"), 8);
    EXPECT_EQ(shown.at("pbLevelLimitOut"), 8);
    // The lamps beside each output's own meter are only ever cleared.
    for (int n = 1; n <= 6; ++n) {
        // No lamp named pbLimitOutN appears in a reply list.
        EXPECT_EQ(shown.count("pbLimitOut" + std::to_string(n)), 0U);
    }
}

TEST(LevelMetersTest, ListIsInWriteOrder) {
    LevelMeterInputs in = AllRatiosActive();
    in.gateChannel = 1;
    in.compChannel = 2;
    // limitChannel 7 is Out6, so the limiter page meters are written last, after Out6's own limit
    // meters.
    in.limitChannel = 7;
    const auto list = ApplyLevelReply(MakeReply(), in);
    // 53 writes: the per-channel meters and lamps plus the page meters for the chosen channels.
    ASSERT_EQ(list.size(), 53U);
    std::vector<std::string_view> names;
    for (const MeterPosition& p : list) {
        names.push_back(p.name);
    }
    const std::vector<std::string_view> head = {
        "pbLevelBackupInA", "pbLevelInA",        "pbLevelGateInA",  "pbLevelBackupInB",  "pbLevelInB",
        "pbLevelGateInB",   "pbLevelGateIn",     "pbLevelCompOut1", "pbLevelBackupOut1", "pbLevelOut1",
        "pbLimitCompOut1",  "pbLimitBackupOut1", "pbLimitCompOut",  "pbLevelCompOut",    "pbLevelLimitOut1",
        "pbLimitLimitOut1", "pbLevelCompOut2"};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), names.begin()));
    const std::vector<std::string_view> tail = {"pbLevelLimitOut6", "pbLimitLimitOut6", "pbLimitLimitOut",
                                                "pbLevelLimitOut"};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), names.end() - 4));
}

TEST(LevelMetersTest, LampsFollowTheMaskAndTheRatio) {
    struct Case {
        std::uint16_t mask;
        int ratioOut2;
        int comp2;
        int limit2;
    };
    // Bit 1 is Out2's compressor and bit 9 its limiter; 0xFDFD sets every bit except those two.
    const Case cases[] = {
        {0x0000, 3, 0, 0},  {0x0002, 3, 1, 0}, {0x0002, 0, 0, 0}, // 1:1 compressor: lamp stays dark
        {0x0200, 0, 0, 1},                                        // the limiter lamp ignores the ratio
        {0x0202, 15, 1, 1}, {0xFDFD, 3, 0, 0},                    // every bit but those of Out2
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = MakeReply();
        SetMask(data, c.mask);
        LevelMeterInputs in = AllRatiosActive();
        in.compRatioIndex[1] = c.ratioOut2;
        // Channel 3 is Out2, so the compressor and limiter page lamps follow Out2's bits as well.
        in.compChannel = 3;
        in.limitChannel = 3;
        const auto shown = Shown(ApplyLevelReply(data, in));
        EXPECT_EQ(shown.at("pbLimitCompOut2"), c.comp2) << c.mask;
        EXPECT_EQ(shown.at("pbLimitBackupOut2"), c.comp2) << c.mask;
        EXPECT_EQ(shown.at("pbLimitCompOut"), c.comp2) << c.mask;
        EXPECT_EQ(shown.at("pbLimitLimitOut2"), c.limit2) << c.mask;
        EXPECT_EQ(shown.at("pbLimitLimitOut"), c.limit2) << c.mask;
    }
}

TEST(LevelMetersTest, UnusedValuesAndMaskBitsChangeNothing) {
    // Value indices 2, 3, 10 and 11 and mask bits 6, 7, 14 and 15 belong to no meter, so setting
    // them must leave the list unchanged.
    const std::vector<std::uint8_t> base = MakeReply(0.5F);
    std::vector<std::uint8_t> noisy = base;
    for (const int i : {2, 3, 10, 11}) {
        SetValue(noisy, i, 2.0F);
    }
    SetMask(noisy, 0xC0C0); // bits 6, 7, 14, 15
    EXPECT_EQ(ApplyLevelReply(base, AllRatiosActive()), ApplyLevelReply(noisy, AllRatiosActive()));
}

TEST(LevelMetersTest, ChosenChannelsFeedThePageMeters) {
    std::vector<std::uint8_t> data = MakeReply(0.0F);
    SetValue(data, 1, 2.0F); // InB
    SetValue(data, 6, 1.0F); // Out3
    SetValue(data, 9, 0.5F); // Out6
    // Bit 2 is Out3's compressor (bit = output number - 1) and bit 13 is Out6's limiter (8 + 5).
    SetMask(data, 0x2004);   // Out3 compressor, Out6 limiter
    LevelMeterInputs in = AllRatiosActive();
    in.gateChannel = 1;
    in.compChannel = 4;  // Out3
    in.limitChannel = 7; // Out6
    const auto list = ApplyLevelReply(data, in);
    const auto shown = Shown(list);
    // InB at 2.0 gives 9 on the input scale; Out3 at 1.0 gives 7 and Out6 at 0.5 gives 6 on the
    // output scale.
    EXPECT_EQ(shown.at("pbLevelGateIn"), 9);
    EXPECT_EQ(shown.at("pbLevelCompOut"), 7);
    EXPECT_EQ(shown.at("pbLimitCompOut"), 1);
    EXPECT_EQ(shown.at("pbLevelLimitOut"), 6);
    EXPECT_EQ(shown.at("pbLimitLimitOut"), 1);
    // Each page meter is written once, from its chosen channel only.
    for (const char* single : {"pbLevelGateIn", "pbLevelCompOut", "pbLimitCompOut", "pbLevelLimitOut"}) {
        EXPECT_EQ(
            std::count_if(list.begin(), list.end(), [&](const MeterPosition& p) { return p.name == single; }),
            1)
            << single;
    }

    // A channel that is not one of its page's kind reaches no page meter.
    in.gateChannel = 4;
    // Channel 4 is an output and channel 0 an input, so neither fits its page, and both page
    // meters are left unwritten.
    in.compChannel = 0;
    const auto other = Shown(ApplyLevelReply(data, in));
    EXPECT_EQ(other.count("pbLevelGateIn"), 0U);
    EXPECT_EQ(other.count("pbLevelCompOut"), 0U);
}

TEST(LevelMetersTest, ShortReplySetsNothingAndLongerOneIsCut) {
    const std::vector<std::uint8_t> full = MakeReply(1.0F);
    // Any size below kLevelReplySize, including the one just past the mask, is rejected whole.
    // Bytes beyond that size are ignored, so the longer reply matches the full one.
    for (const std::size_t size : {0U, 1U, 3U, 35U, 36U, 37U}) {
        const std::span<const std::uint8_t> cut(full.data(), size);
        EXPECT_FALSE(DecodeLevelReply(cut)) << size;
        EXPECT_TRUE(ApplyLevelReply(cut, AllRatiosActive()).empty()) << size;
    }
    std::vector<std::uint8_t> longer = full;
    longer.insert(longer.end(), {0xFF, 0xFF, 0xFF});
    EXPECT_EQ(ApplyLevelReply(longer, AllRatiosActive()), ApplyLevelReply(full, AllRatiosActive()));
    EXPECT_EQ(ApplyLevelReply(full, AllRatiosActive()).size(), 53U);
}

TEST(LevelMetersTest, ClearListsEveryMeterOnceAtZero) {
    const auto list = ClearMeterPositions();
    // 59 meters, all at zero with no duplicates: the per-channel meters and lamps, then the five
    // page meters last.
    ASSERT_EQ(list.size(), 59U);
    std::set<std::string_view> names;
    for (const MeterPosition& p : list) {
        EXPECT_EQ(p.position, 0) << p.name;
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
    }
    const std::vector<std::string_view> head = {
        "pbLevelInA",     "pbLevelBackupInA",  "pbLevelGateInA",    "pbLevelInB",       "pbLevelBackupInB",
        "pbLevelGateInB", "pbLevelOut1",       "pbLevelBackupOut1", "pbLevelCompOut1",  "pbLevelLimitOut1",
        "pbLimitOut1",    "pbLimitBackupOut1", "pbLimitCompOut1",   "pbLimitLimitOut1", "pbLevelOut2"};
    for (std::size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(list[i].name, head[i]) << i;
    }
    const std::vector<std::string_view> tail = {"pbLevelCompOut", "pbLimitCompOut", "pbLevelGateIn",
                                                "pbLevelLimitOut", "pbLimitLimitOut"};
    for (std::size_t i = 0; i < tail.size(); ++i) {
        EXPECT_EQ(list[list.size() - tail.size() + i].name, tail[i]) << i;
    }

    // Every name a reply writes is one of the meters, with a position its kind can show.
    const auto reply = ApplyLevelReply(MakeReply(2.0F), AllRatiosActive());
    for (const MeterPosition& p : reply) {
        const auto kind = FindMeterKind(p.name);
        ASSERT_TRUE(kind) << p.name;
        EXPECT_LE(p.position, MeterMaximum(*kind)) << p.name;
    }
    EXPECT_EQ(FindMeterKind("pbLevelInA"), MeterKind::InputLevel);
    EXPECT_EQ(FindMeterKind("pbLevelCompOut"), MeterKind::OutputLevel);
    EXPECT_EQ(FindMeterKind("pbLimitOut4"), MeterKind::Lamp);
    // Out7 does not exist, so lookup of an unknown name fails.
    EXPECT_FALSE(FindMeterKind("pbLevelOut7"));
}

} // namespace
