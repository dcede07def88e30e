#include "model/ByteIo.h"
#include "model/DefaultImage.h"
#include "model/ImageCodec.h"
#include "model/ImageRanges.h"
#include "model/LUnitControl.h"
#include "model/LinkGroup.h"
#include "model/RecordingHost.h"
#include "support/SampleImage.h"
#include "support/SimImageDump.h"
#include "support/SimValueCommands.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace layout;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

class TempFolder {
public:
    TempFolder() : m_path(::testing::TempDir() + "narvo-images.XXXXXX") {
        if (::mkdtemp(m_path.data()) == nullptr) {
            m_path.clear();
        }
    }
    ~TempFolder() {
        if (!m_path.empty()) {
            std::system(("rm -rf '" + m_path + "'").c_str());
        }
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

TEST(SampleImage, EveryValueLiesInItsRange) {
    const UnitImage image = SampleImage();
    const auto fault = FindOutOfRange(image, 0);
    EXPECT_FALSE(fault) << fault->Describe();
    // Ranges the image check leaves to the controls: the dynamics times, thresholds and knees.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (IsInput(ch)) {
            const GateParams gate = ReadGate(image, GateOffset(ch));
            EXPECT_LE(gate.threshold, 180) << ch;
            EXPECT_LE(gate.attack, 998) << ch;
            EXPECT_TRUE(gate.release >= 9 && gate.release <= 2999) << ch;
            EXPECT_TRUE(gate.hold >= 9 && gate.hold <= 998) << ch;
            continue;
        }
        const CompParams comp = ReadComp(image, CompOffset(ch));
        const LimitParams limit = ReadLimit(image, LimitOffset(ch));
        for (const auto& [attack, release, knee, threshold] :
             {std::tuple{comp.attack, comp.release, comp.knee, comp.threshold},
              std::tuple{limit.attack, limit.release, limit.knee, limit.threshold}}) {
            EXPECT_LE(attack, 998) << ch;
            EXPECT_TRUE(release >= 9 && release <= 2999) << ch;
            EXPECT_LE(knee, 12) << ch;
            EXPECT_LE(threshold, 220) << ch;
        }
    }
}

// A test that shows the sample image must see every family away from the default, or an editor
// that shows the default by mistake would pass.
TEST(SampleImage, EveryChannelDiffersFromTheDefaultInEveryFamily) {
    const UnitImage sample = SampleImage();
    const UnitImage& base = DefaultImage();
    struct Family {
        const char* name;
        std::function<size_t(int ch)> offset;
        size_t bytes;
        bool inputs;
        bool outputs;
    };
    const std::vector<Family> families = {
        {"name", NameOffset, kChannelNameBytes, true, true},
        {"filters", FiltersOffset, kFiltersBytes, true, true},
        {"PEQ band 1", [](int ch) { return PeqOffset(ch, 0); }, kPeqBandBytes, true, true},
        {"last PEQ band", [](int ch) { return PeqOffset(ch, PeqBandCount(ch) - 1); }, kPeqBandBytes, true,
         true},
        {"gain", GainOffset, 2, true, true},
        {"delay", DelayOffset, 2, true, true},
        {"GEQ band 1", [](int ch) { return GeqOffset(ch, 0); }, 2, true, false},
        {"gate", GateOffset, kGateBytes, true, false},
        {"routing", RoutingOffset, 2, false, true},
        {"mix", [](int ch) { return MixOffset(ch, 0); }, 4, false, true},
        {"compressor", CompOffset, kCompBytes, false, true},
        {"limiter", LimitOffset, kLimitBytes, false, true},
    };
    for (const Family& f : families) {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            if (IsInput(ch) ? !f.inputs : !f.outputs) {
                continue;
            }
            const size_t at = f.offset(ch);
            EXPECT_FALSE(std::equal(sample.begin() + at, sample.begin() + at + f.bytes, base.begin() + at))
                << f.name << " of channel " << ch;
        }
    }
    // The inputs are one link group, heard and with their parametric equalisers on: the mute and
    // equaliser-bypass families are away from the default on the outputs.
    for (size_t at :
         {kPresetName, kOutputMuteMask, kDelayUnit, kOutputEqBypass, kGeqBypass, BandBypassOffset(0)}) {
        EXPECT_NE(GetLe16(sample, at), GetLe16(base, at)) << "image offset " << at;
    }
    // Link groups of more than one channel on both sides.
    LinkMasks masks{};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        masks[static_cast<size_t>(ch)] = GetLe16(sample, LinkMaskOffset(ch));
    }
    EXPECT_EQ(GetLinkGroupMask(masks, 1), 0b11);
    EXPECT_EQ(GetLinkGroupMask(masks, 3), 0b11);
    EXPECT_EQ(GetLinkGroupMask(masks, 7), 0b110000);
}

// "offset:old>new" for every byte that differs, for a failure's message.
std::string Differences(const UnitImage& was, const UnitImage& now) {
    std::string text;
    for (size_t i = 0; i < was.size(); ++i) {
        if (was[i] != now[i]) {
            text += std::to_string(i) + ":" + std::to_string(was[i]) + ">" + std::to_string(now[i]) + " ";
        }
    }
    return text;
}

// A processor holds every value that a link group shares equal in all its members. So must the
// sample: copying a group's first channel onto each member changes nothing, the graphic-equaliser
// bypass (set for a whole group) is equal, and groups of both sides are tried.
TEST(SampleImage, EveryLinkGroupHoldsItsSharedValuesInEveryMember) {
    const UnitImage sample = SampleImage();
    LinkMasks masks{};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        masks[static_cast<size_t>(ch)] = GetLe16(sample, LinkMaskOffset(ch));
    }
    int members = 0;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const uint16_t group = GetLinkGroupMask(masks, ch);
        const int first = SideFirstChannel(ch);
        int leader = first;
        while ((group & SideBit(leader)) == 0) {
            ++leader;
        }
        if (leader == ch) {
            continue;
        }
        ++members;
        UnitImage copied = sample;
        ASSERT_TRUE(CopyChannelSettings(copied, leader, ch));
        EXPECT_EQ(Differences(sample, copied), "")
            << "channel " << ch << " differs from its group's first " << leader;
        if (IsInput(ch)) {
            const uint16_t geqOff = GetLe16(sample, kGeqBypass);
            EXPECT_EQ((geqOff & SideBit(ch)) != 0, (geqOff & SideBit(leader)) != 0)
                << "graphic bypass of " << ch;
        }
    }
    EXPECT_EQ(members, 4); // InB, Out2, Out4, Out6
}

// The fault a processor showed: a preset file saved from the sample and opened while online sends
// every channel's values, which the processor stores into each channel's whole group. From equal
// groups that leaves the processor holding the sample byte for byte.
TEST(SampleImage, APresetFileOfItLeavesTheProcessorHoldingIt) {
    const UnitImage sample = SampleImage();
    RecordingHost host;
    LUnitControl model(host);
    ASSERT_TRUE(model.LoadImageAndSend(std::vector<uint8_t>(sample.begin() + 2, sample.begin() + 916)));
    ASSERT_FALSE(host.sent.empty());
    UnitImage processor = sample;
    for (const auto& sent : host.sent) {
        ApplyValueCommand(processor, sent.command);
    }
    EXPECT_EQ(Differences(sample, processor), "");
}

TEST(SimImageDump, WritesTheImageWhenItChangesAndOnlyThen) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/image.bin";
    SimImageDump dump(path);
    UnitImage image = SampleImage();

    ASSERT_TRUE(dump.Update(image)) << dump.Error();
    EXPECT_EQ(ReadAll(path), std::vector<uint8_t>(image.begin(), image.end()));

    // The same image again writes nothing (the removed file stays away).
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_TRUE(dump.Update(image));
    EXPECT_FALSE(Exists(path));

    image[kInputMuteMask] ^= 1;
    ASSERT_TRUE(dump.Update(image)) << dump.Error();
    EXPECT_EQ(ReadAll(path), std::vector<uint8_t>(image.begin(), image.end()));
    EXPECT_FALSE(Exists(path + ".tmp"));
}

TEST(SimImageDump, AFailedWriteIsReportedAndTriedAgain) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string sub = folder.Path() + "/later";
    const std::string path = sub + "/image.bin";
    SimImageDump dump(path);
    const UnitImage image = SampleImage();

    EXPECT_FALSE(dump.Update(image));
    EXPECT_NE(dump.Error().find(sub), std::string::npos) << dump.Error();

    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    ASSERT_TRUE(dump.Update(image)) << dump.Error();
    EXPECT_EQ(ReadAll(path), std::vector<uint8_t>(image.begin(), image.end()));
    EXPECT_TRUE(dump.Error().empty());
}

} // namespace
