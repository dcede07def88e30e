#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/ImageLayout.h"
#include "model/ImageRanges.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(const Bytes& bytes, size_t offset, size_t count) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

TEST(PresetFile, DefaultSettingsGiveTheGoldenFile) {
    RecordingHost host;
    LUnitControl model(host);
    const Bytes file = BuildPresetFile(model);

    ASSERT_EQ(file.size(), 932u);
    EXPECT_EQ(Text(file, 0, 16), "****NarvoV020***");
    EXPECT_EQ(Text(file, 16, 14), "Default Preset");
    EXPECT_EQ(Text(file, 30, 3), "InA");
    EXPECT_EQ(Text(file, 170, 3), "InB");
    EXPECT_EQ(Text(file, 310, 4), "Out1");
    EXPECT_EQ(file[930], 0x0D);
    EXPECT_EQ(file[931], 0x0A);
    const UnitImage& image = DefaultImage();
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 930), Bytes(image.begin() + 2, image.begin() + 916));
}

TEST(PresetFile, RoundTripRestoresTheBodyAndKeepsTheLastTwelveImageBytes) {
    RecordingHost host;
    LUnitControl saved(host);
    FeedImage(saved, InRangePattern(1));
    const Bytes file = BuildPresetFile(saved);

    LUnitControl opened(host);
    FeedImage(opened, PatternImage(77));
    const UnitImage before = opened.GetImage();

    const PresetFileRead read = ParsePresetFile(file);
    ASSERT_EQ(read.status, PresetFileStatus::Ok);
    ASSERT_EQ(read.body.size(), 916u);
    ASSERT_TRUE(opened.LoadImageAndSend(read.body));

    const UnitImage& after = opened.GetImage();
    const UnitImage& source = saved.GetImage();
    for (size_t i = 0; i < after.size(); ++i) {
        const bool inBody = i >= 2 && i < 916;
        EXPECT_EQ(after[i], inBody ? source[i] : before[i]) << "image byte " << i;
    }
}

TEST(PresetFile, RefusesAnythingButAnExactFileWithTheIdentity) {
    RecordingHost host;
    LUnitControl model(host);
    const Bytes good = BuildPresetFile(model);

    Bytes shorter(good.begin(), good.end() - 1);
    Bytes longer = good;
    longer.push_back(0x0A);
    Bytes otherVersion = good;
    otherVersion[12] = '1'; // "****NarvoV021***"
    const Bytes empty;
    Bytes noIdentity(932, 0);
    Bytes tooShortForIdentity(good.begin(), good.begin() + 10);
    Bytes noCrLf = good; // the end of the file is not examined
    noCrLf[930] = 0;
    noCrLf[931] = 0;

    const struct {
        const char* name;
        const Bytes& file;
        PresetFileStatus expected;
    } cases[] = {
        {"932 bytes", good, PresetFileStatus::Ok},
        {"931 bytes", shorter, PresetFileStatus::WrongSize},
        {"933 bytes", longer, PresetFileStatus::WrongSize},
        {"empty", empty, PresetFileStatus::WrongSize},
        {"10 bytes", tooShortForIdentity, PresetFileStatus::WrongSize},
        {"other version", otherVersion, PresetFileStatus::WrongIdentity},
        {"zeros", noIdentity, PresetFileStatus::WrongIdentity},
        {"without CR LF", noCrLf, PresetFileStatus::Ok},
    };
    for (const auto& c : cases) {
        const PresetFileRead read = ParsePresetFile(c.file);
        EXPECT_EQ(read.status, c.expected) << c.name;
        EXPECT_EQ(read.body.empty(), c.expected != PresetFileStatus::Ok) << c.name;
    }
}

// Each case sets one image field of the default file; the first field out of range is named.
TEST(PresetFile, RefusesTheFirstValueOutOfItsRange) {
    RecordingHost host;
    LUnitControl model(host);
    const Bytes good = BuildPresetFile(model);
    ASSERT_EQ(ParsePresetFile(good).status, PresetFileStatus::Ok) << ParsePresetFile(good).badField;
    EXPECT_FALSE(FindOutOfRange(DefaultImage(), 0)) << "the default image is in range";

    struct Set {
        size_t at; // image offset
        unsigned value;
        bool byte = false;
    };
    const struct {
        const char* name;
        std::vector<Set> sets;
        const char* field; // empty: accepted
    } cases[] = {
        {"in gain", {{layout::GainOffset(0), 401}}, "InA gain = 401 (0 to 400)"},
        {"out gain 65535", {{layout::GainOffset(7), 65535}}, "Out6 gain = 65535 (0 to 400)"},
        {"geq", {{layout::GeqOffset(1, 30), 241}}, "InB GEQ band 31 = 241 (0 to 240)"},
        {"peq gain", {{layout::PeqOffset(2, 8), 241}}, "Out1 PEQ band 9 gain = 241 (0 to 240)"},
        {"peq freq", {{layout::PeqOffset(0, 7) + 2, 301}}, "InA PEQ band 8 freq = 301 (0 to 300)"},
        {"peq q", {{layout::PeqOffset(4, 0) + 4, 101, true}}, "Out3 PEQ band 1 Q = 101 (0 to 100)"},
        {"peq type", {{layout::PeqOffset(5, 3) + 5, 9, true}}, "Out4 PEQ band 4 type = 9 (0 to 8)"},
        {"high-pass freq", {{layout::FiltersOffset(3), 301}}, "Out2 high-pass freq = 301 (0 to 300)"},
        {"low-pass slope", {{layout::FiltersOffset(1) + 5, 21, true}}, "InB low-pass slope = 21 (0 to 20)"},
        {"routing", {{layout::RoutingOffset(6), 4}}, "Out5 routing = 4 (0 to 3)"},
        {"mix", {{layout::MixOffset(7, 1), 281}}, "Out6 mix InB = 281 (0 to 280)"},
        {"comp ratio", {{layout::CompOffset(2), 16}}, "Out1 compressor ratio = 16 (0 to 15)"},
        {"delay", {{layout::DelayOffset(0), 65281}}, "InA delay = 65281 (0 to 65280)"},
        {"input link mask", {{layout::LinkMaskOffset(0), 4}}, "InA link mask = 4 (0 to 3)"},
        {"output link mask", {{layout::LinkMaskOffset(7), 0x40}}, "Out6 link mask = 64 (0 to 63)"},
        {"input mute", {{layout::kInputMuteMask, 4}}, "input mute mask = 4 (0 to 3)"},
        {"output mute", {{layout::kOutputMuteMask, 0x40}}, "output mute mask = 64 (0 to 63)"},
        {"input band bypass",
         {{layout::BandBypassOffset(1), 0x100}},
         "InB band bypass mask = 256 (0 to 255)"},
        {"output band bypass",
         {{layout::BandBypassOffset(7), 0x200}},
         "Out6 band bypass mask = 512 (0 to 511)"},
        {"first of two",
         {{layout::DelayOffset(7), 65535}, {layout::GainOffset(2), 999}},
         "Out1 gain = 999 (0 to 400)"},
        {"every edge",
         {{layout::GainOffset(0), 400},
          {layout::DelayOffset(3), 65280},
          {layout::MixOffset(2, 0), 280},
          {layout::PeqOffset(7, 8) + 5, 8, true},
          {layout::LinkMaskOffset(1), 3},
          {layout::LinkMaskOffset(2), 0x3F},
          {layout::BandBypassOffset(7), 0x1FF}},
         ""},
        {"unranged fields", {{layout::PolarityOffset(0), 0xFFFF}, {layout::GateOffset(1), 0xFFFF}}, ""},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        for (const Set& set : c.sets) {
            const size_t pos = 16 + set.at - 2;
            file[pos] = static_cast<uint8_t>(set.value & 0xFF);
            if (!set.byte) {
                file[pos + 1] = static_cast<uint8_t>(set.value >> 8);
            }
        }
        const PresetFileRead read = ParsePresetFile(file);
        if (std::string_view(c.field).empty()) {
            EXPECT_EQ(read.status, PresetFileStatus::Ok) << c.name << ": " << read.badField;
            continue;
        }
        EXPECT_EQ(read.status, PresetFileStatus::OutOfRange) << c.name;
        EXPECT_EQ(read.badField, c.field) << c.name;
        EXPECT_TRUE(read.body.empty()) << c.name;
    }
}

TEST(PresetFile, SaveNameDropsEverythingFromTheFirstPointOfTheFileName) {
    const struct {
        std::string_view chosen;
        std::string_view extension;
        std::string_view expected;
    } cases[] = {
        {"/home/u/my.presets/setup.old.xyz", ".prs", "/home/u/my.presets/setup.prs"},
        {"/home/u/my.presets/setup", ".prs", "/home/u/my.presets/setup.prs"},
        {"/home/u/my.presets/setup.", ".prs", "/home/u/my.presets/setup.prs"},
        {"/home/u/setup.prs", ".prs", "/home/u/setup.prs"},
        {"/home/u/setup.prs", ".unt", "/home/u/setup.unt"},
        {"a.b/c.d/hall", ".unt", "a.b/c.d/hall.unt"},
        {"setup.old.xyz", ".unt", "setup.unt"},
        {"plain", ".prs", "plain.prs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFileName(c.chosen, c.extension), c.expected) << c.chosen;
    }
}

} // namespace
