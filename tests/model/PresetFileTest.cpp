#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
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
    FeedImage(saved, PatternImage(1));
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
