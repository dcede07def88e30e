#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/ImageLayout.h"
#include "model/ImageRanges.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"
#include "model/ValueCodes.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The preset file of image: identity, image bytes 2 to 915, CR LF.
Bytes BuildPresetFileOf(const UnitImage& image) {
    Bytes file(932, 0);
    std::copy(FileIdentity.begin(), FileIdentity.end(), file.begin());
    std::copy(image.begin() + 2, image.begin() + 916, file.begin() + 16);
    file[930] = 0x0D;
    file[931] = 0x0A;
    return file;
}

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

void SetField(UnitImage& image, const ImageField& f, unsigned value) {
    image[f.offset] = static_cast<uint8_t>(value & 0xFF);
    if (f.width == 2) {
        image[f.offset + 1] = static_cast<uint8_t>(value >> 8);
    }
}

unsigned FieldAt(std::span<const uint8_t> bytes, size_t at, size_t width) {
    return width == 2 ? bytes[at] | (bytes[at + 1] << 8) : bytes[at];
}

// The commands that loading a preset file's body sends, in order.
std::vector<std::pair<uint8_t, Bytes>> SentByLoading(std::span<const uint8_t> body) {
    RecordingHost host;
    LUnitControl model(host);
    model.LoadImageAndSend(body);
    std::vector<std::pair<uint8_t, Bytes>> sent;
    for (const RecordingHost::Sent& s : host.sent) {
        sent.emplace_back(s.command.GetCommand(), s.command.GetData());
    }
    return sent;
}

// What reading makes of a value outside a field's range: a mask loses the bits it may not have,
// a number becomes the end of the range it lies past.
unsigned InRange(const ImageField& f, unsigned value) {
    if (f.bits) {
        return value & f.max;
    }
    return value > f.max ? f.max : f.min;
}

// The values just outside a field's range: one past each end, and all bits set.
std::vector<unsigned> Outside(const ImageField& f) {
    std::vector<unsigned> values{f.max + 1u};
    if (f.min > 0) {
        values.push_back(f.min - 1u);
    }
    values.push_back(f.width == 2 ? 0xFFFFu : 0xFFu);
    return values;
}

// Every ranged field a preset file carries, just outside its range: the file opens, names the
// field with the value it held; the model (which the controls show) holds the value in range,
// loading sends what a file holding that value sends, and saving again writes it.
TEST(PresetFile, EveryFieldOutsideItsRangeIsShownSentAndSavedAgainInRange) {
    int fields = 0;
    for (const ImageField& f : ImageFields()) {
        if (f.offset < layout::kBodyFirst || f.offset >= layout::kBodyFirst + layout::kBodyBytes) {
            continue;
        }
        ++fields;
        for (const unsigned outside : Outside(f)) {
            const std::string label = f.name + " = " + std::to_string(outside);
            UnitImage image = DefaultImage();
            SetField(image, f, outside);
            const PresetFileRead read = ParsePresetFile(BuildPresetFileOf(image));
            ASSERT_EQ(read.status, PresetFileStatus::Ok) << label;
            ASSERT_EQ(read.mended.size(), 1u) << label;
            EXPECT_EQ(read.mended[0].field, f.name);
            EXPECT_EQ(read.mended[0].value, outside) << label;
            EXPECT_EQ(read.mended[0].max, f.max) << label;
            EXPECT_EQ(read.mended[0].min, f.min) << label;

            const unsigned expected = InRange(f, outside);
            RecordingHost host;
            LUnitControl model(host);
            ASSERT_TRUE(model.LoadImageAndSend(read.body)) << label;
            EXPECT_EQ(FieldAt(model.GetImage(), f.offset, f.width), expected) << label << ": shown";

            UnitImage inRange = image;
            SetField(inRange, f, expected);
            const Bytes inRangeFile = BuildPresetFileOf(inRange);
            EXPECT_EQ(SentByLoading(read.body), SentByLoading(std::span(inRangeFile).subspan(16))) << label;

            const Bytes savedAgain = BuildPresetFile(model);
            EXPECT_EQ(FieldAt(savedAgain, 16 + f.offset - layout::kBodyFirst, f.width), expected) << label;
            EXPECT_TRUE(ParsePresetFile(savedAgain).mended.empty()) << label;
        }
    }
    EXPECT_GT(fields, 400); // every channel's fields, dynamics too, not a few of them
}

// A body of nothing but 0xFF: every value shown, sent and saved again lies in its range, and what
// is sent is what the model holds.
TEST(PresetFile, AFileOfAllOnesIsShownSentAndSavedAgainInRange) {
    Bytes file(FileIdentity.begin(), FileIdentity.end());
    file.resize(930, 0xFF);
    file.push_back(0x0D);
    file.push_back(0x0A);
    const PresetFileRead read = ParsePresetFile(file);
    ASSERT_EQ(read.status, PresetFileStatus::Ok);
    const size_t inBody = static_cast<size_t>(
        std::count_if(ImageFields().begin(), ImageFields().end(), [](const ImageField& f) {
            return f.offset >= layout::kBodyFirst && f.offset < layout::kBodyEnd;
        }));
    EXPECT_EQ(read.mended.size(), inBody) << "every ranged field of the body, each named";

    RecordingHost host;
    LUnitControl model(host);
    ASSERT_TRUE(model.LoadImageAndSend(read.body));
    const auto fault = FindOutOfRange(model.GetImage(), 0);
    EXPECT_FALSE(fault) << fault->Describe();
    const Bytes savedAgain = BuildPresetFile(model);
    EXPECT_TRUE(ParsePresetFile(savedAgain).mended.empty());
    EXPECT_EQ(SentByLoading(read.body), SentByLoading(std::span(savedAgain).subspan(16)));
    // Nothing of 0xFFFF reaches the processor but the names and polarity words, which take any value.
    for (const RecordingHost::Sent& sent : host.sent) {
        const uint8_t code = sent.command.GetCommand();
        const Bytes& data = sent.command.GetData();
        if (code == cmd::kGate || code == cmd::kComp || code == cmd::kLimit) {
            for (size_t i = 1; i + 1 < data.size(); i += 2) {
                EXPECT_LE(data[i] | (data[i + 1] << 8), kReleaseCodeMax) << "command " << int(code);
            }
        }
    }
}

// The ranges as the editor's controls take them, written out on their own: each dynamics field
// of every channel is in the range table with exactly this range.
TEST(ImageRanges, DynamicsFieldsTakeTheRangesOfTheirControls) {
    struct Expected {
        std::string name;
        size_t offset;
        unsigned min;
        unsigned max;
    };
    std::vector<Expected> expected;
    const char* inputs[] = {"InA", "InB"};
    for (size_t ch = 0; ch < 2; ++ch) {
        const size_t gate = 16 + 140 * ch + 8;
        const std::string in = inputs[ch];
        expected.push_back({in + " gate attack", gate, 0, 998});
        expected.push_back({in + " gate release", gate + 2, 9, 2999});
        expected.push_back({in + " gate hold", gate + 4, 9, 998});
        expected.push_back({in + " gate threshold", gate + 6, 0, 180});
    }
    for (size_t n = 1; n <= 6; ++n) {
        const size_t comp = 296 + 100 * (n - 1) + 74;
        const size_t limit = comp + 10;
        const std::string out = "Out" + std::to_string(n);
        expected.push_back({out + " compressor ratio", comp, 0, 15});
        expected.push_back({out + " compressor attack", comp + 2, 0, 998});
        expected.push_back({out + " compressor release", comp + 4, 9, 2999});
        expected.push_back({out + " compressor knee", comp + 6, 0, 12});
        expected.push_back({out + " compressor threshold", comp + 8, 0, 220});
        expected.push_back({out + " limiter attack", limit, 0, 998});
        expected.push_back({out + " limiter release", limit + 2, 9, 2999});
        expected.push_back({out + " limiter knee", limit + 4, 0, 12});
        expected.push_back({out + " limiter threshold", limit + 6, 0, 220});
    }
    for (const Expected& e : expected) {
        const auto it = std::find_if(ImageFields().begin(), ImageFields().end(),
                                     [&](const ImageField& f) { return f.offset == e.offset; });
        ASSERT_NE(it, ImageFields().end()) << e.name;
        EXPECT_EQ(it->name, e.name);
        EXPECT_EQ(it->width, 2u) << e.name;
        EXPECT_EQ(it->min, e.min) << e.name;
        EXPECT_EQ(it->max, e.max) << e.name;
        EXPECT_FALSE(it->bits) << e.name;
    }
    // The defaults lie inside them.
    EXPECT_FALSE(FindOutOfRange(DefaultImage(), 0));
}

// Ranges written down field by field from the parameter descriptions, offsets counted by hand
// from the image layout (inputs at 16 and 156, 140 bytes each; outputs from 296, 100 bytes
// each): the range table holds each field with exactly this range, a value at either end stays
// as it is, and a value past an end (or a mask bit past the mask) is brought to that end (or
// dropped) without touching any other byte.
TEST(ImageRanges, RepresentativeFieldsTakeTheRangesWrittenDownForThem) {
    struct Written {
        const char* what;
        size_t offset;
        size_t width;
        unsigned min;
        unsigned max;
        bool mask = false;
    };
    const Written written[] = {
        // InA: GEQ from 32, PEQ from 94, filters at 142, gain 148, delay 152, link mask 154.
        {"InA GEQ band 1 (20 Hz) gain", 32, 2, 0, 240},
        {"InA PEQ band 1 gain", 94, 2, 0, 240},
        {"InA PEQ band 1 freq", 96, 2, 0, 300},
        {"InA PEQ band 1 Q", 98, 1, 0, 100},
        {"InA PEQ band 1 type", 99, 1, 0, 8},
        {"InA high-pass freq", 142, 2, 0, 300},
        {"InA low-pass freq", 144, 2, 0, 300},
        {"InA high-pass slope", 146, 1, 0, 20},
        {"InA low-pass slope", 147, 1, 0, 20},
        {"InA gain", 148, 2, 0, 400},
        {"InA delay", 152, 2, 0, 65280},
        {"InA link mask", 154, 2, 0, 0x3, true},
        // InB: gate hold at 168, GEQ band 31 at 232, PEQ band 8 at 276.
        {"InB gate hold", 168, 2, 9, 998},
        {"InB GEQ band 31 (20 kHz) gain", 232, 2, 0, 240},
        {"InB PEQ band 8 freq", 278, 2, 0, 300},
        {"InB PEQ band 8 Q", 280, 1, 0, 100},
        // Out1: routing 304, mixes 306 and 308, filters 310, PEQ band 1 at 316.
        {"Out1 routing", 304, 2, 0, 0x3, true},
        {"Out1 mix InA", 306, 2, 0, 280},
        {"Out1 mix InB", 308, 2, 0, 280},
        {"Out1 high-pass freq", 310, 2, 0, 300},
        {"Out1 low-pass slope", 315, 1, 0, 20},
        {"Out1 PEQ band 1 gain", 316, 2, 0, 240},
        // Out6: PEQ band 9 at 864, compressor 870, limiter 880, gain 888, delay 892, link 894.
        {"Out6 PEQ band 9 freq", 866, 2, 0, 300},
        {"Out6 PEQ band 9 Q", 868, 1, 0, 100},
        {"Out6 PEQ band 9 type", 869, 1, 0, 8},
        {"Out6 compressor ratio", 870, 2, 0, 15},
        {"Out6 compressor threshold", 878, 2, 0, 220},
        {"Out6 limiter release", 882, 2, 9, 2999},
        {"Out6 gain", 888, 2, 0, 400},
        {"Out6 delay", 892, 2, 0, 65280},
        {"Out6 link mask", 894, 2, 0, 0x3F, true},
        // The words after the channels.
        {"input mute mask", 896, 2, 0, 0x3, true},
        {"output mute mask", 898, 2, 0, 0x3F, true},
        {"InA band bypass (8 bands)", 900, 2, 0, 0xFF, true},
        {"Out1 band bypass (9 bands)", 904, 2, 0, 0x1FF, true},
        {"Out6 band bypass (9 bands)", 914, 2, 0, 0x1FF, true},
        {"test signal mode (analogue, pink, white, sine)", 916, 2, 0, 3},
        {"sine step (20 Hz to 20 kHz in thirds of an octave)", 918, 2, 0, 30},
        {"delay unit (ms, m, ft)", 920, 2, 0, 2},
        {"input EQ bypass mask", 922, 2, 0, 0x3, true},
        {"output EQ bypass mask", 924, 2, 0, 0x3F, true},
        {"GEQ bypass mask", 926, 2, 0, 0x3, true},
    };
    const auto fieldAt = [](size_t offset) {
        return std::find_if(ImageFields().begin(), ImageFields().end(),
                            [offset](const ImageField& f) { return f.offset == offset; });
    };
    const auto valueAt = [](const UnitImage& image, const Written& w) {
        return FieldAt(image, w.offset, w.width);
    };
    const auto set = [](UnitImage& image, const Written& w, unsigned value) {
        image[w.offset] = static_cast<uint8_t>(value & 0xFF);
        if (w.width == 2) {
            image[w.offset + 1] = static_cast<uint8_t>(value >> 8);
        }
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.what);
        const auto it = fieldAt(w.offset);
        ASSERT_NE(it, ImageFields().end());
        EXPECT_EQ(it->width, w.width);
        EXPECT_EQ(it->min, w.min);
        EXPECT_EQ(it->max, w.max);
        EXPECT_EQ(it->bits, w.mask);

        // Either end is in range and stays.
        for (const unsigned end : {w.min, w.max}) {
            UnitImage image = DefaultImage();
            set(image, w, end);
            EXPECT_FALSE(FindOutOfRange(image, 0)) << end;
            const UnitImage before = image;
            EXPECT_TRUE(BringIntoRange(std::span(image).subspan(2), 2).empty()) << end;
            EXPECT_EQ(image, before) << end;
        }
        // Past an end: brought to it, or the stray bit dropped; nothing else changes.
        std::vector<std::pair<unsigned, unsigned>> outside; // value, value in range
        if (w.mask) {
            outside.push_back({w.max | (w.max + 1u), w.max});
        } else {
            outside.push_back({w.max + 1u, w.max});
            if (w.min > 0) {
                outside.push_back({w.min - 1u, w.min});
            }
        }
        for (const auto& [value, inRange] : outside) {
            UnitImage image = DefaultImage();
            set(image, w, value);
            const auto fault = FindOutOfRange(image, 0);
            ASSERT_TRUE(fault) << value;
            EXPECT_EQ(fault->offset, w.offset) << value;
            UnitImage expected = image;
            set(expected, w, inRange);
            const std::vector<ImageRangeFault> mended = BringIntoRange(std::span(image).subspan(2), 2);
            ASSERT_EQ(mended.size(), 1u) << value;
            EXPECT_EQ(mended[0].value, value);
            EXPECT_EQ(valueAt(image, w), inRange) << value;
            EXPECT_EQ(image, expected) << value;
        }
    }
}

// The message's line for a field, and masks keep the bits they may have.
TEST(PresetFile, MendedValuesKeepWhatTheyCanAndSayWhatTheyWere) {
    RecordingHost host;
    LUnitControl model(host);
    const Bytes good = BuildPresetFile(model);
    ASSERT_EQ(ParsePresetFile(good).status, PresetFileStatus::Ok);
    EXPECT_TRUE(ParsePresetFile(good).mended.empty());
    EXPECT_FALSE(FindOutOfRange(DefaultImage(), 0)) << "the default image is in range";

    struct Set {
        size_t at; // image offset
        unsigned value;
        bool byte = false;
    };
    const struct {
        const char* name;
        std::vector<Set> sets;
        std::vector<std::string> lines; // empty: nothing mended
        std::vector<Set> after;         // the values handed on
    } cases[] = {
        {"delay",
         {{layout::DelayOffset(0), 65281}},
         {"InA delay = 65281 (0 to 65280)"},
         {{layout::DelayOffset(0), 65280}}},
        {"out gain 65535",
         {{layout::GainOffset(7), 65535}},
         {"Out6 gain = 65535 (0 to 400)"},
         {{layout::GainOffset(7), 400}}},
        {"peq q, one byte",
         {{layout::PeqOffset(4, 0) + 4, 255, true}},
         {"Out3 PEQ band 1 Q = 255 (0 to 100)"},
         {{layout::PeqOffset(4, 0) + 4, 100, true}}},
        {"mute mask keeps output 3",
         {{layout::kOutputMuteMask, 0x44}},
         {"output mute mask = 68 (0 to 63)"},
         {{layout::kOutputMuteMask, 0x04}}},
        {"routing",
         {{layout::RoutingOffset(6), 0xFFFF}},
         {"Out5 routing = 65535 (0 to 3)"},
         {{layout::RoutingOffset(6), 3}}},
        {"two, in image order",
         {{layout::DelayOffset(7), 65535}, {layout::GainOffset(2), 999}},
         {"Out1 gain = 999 (0 to 400)", "Out6 delay = 65535 (0 to 65280)"},
         {{layout::DelayOffset(7), 65280}, {layout::GainOffset(2), 400}}},
        {"every edge",
         {{layout::GainOffset(0), 400},
          {layout::DelayOffset(3), 65280},
          {layout::MixOffset(2, 0), 280},
          {layout::PeqOffset(7, 8) + 5, 8, true},
          {layout::LinkMaskOffset(1), 3},
          {layout::LinkMaskOffset(2), 0x3F},
          {layout::BandBypassOffset(7), 0x1FF}},
         {},
         {}},
        {"release below its minimum",
         {{layout::GateOffset(1) + 2, 3}},
         {"InB gate release = 3 (9 to 2999)"},
         {{layout::GateOffset(1) + 2, 9}}},
        {"dynamics all ones",
         {{layout::CompOffset(3) + 8, 0xFFFF}, {layout::LimitOffset(7) + 2, 0xFFFF}},
         {"Out2 compressor threshold = 65535 (0 to 220)", "Out6 limiter release = 65535 (9 to 2999)"},
         {{layout::CompOffset(3) + 8, 220}, {layout::LimitOffset(7) + 2, 2999}}},
        {"unranged fields", {{layout::PolarityOffset(0), 0xFFFF}, {layout::NameOffset(1), 0xFFFF}}, {}, {}},
    };
    for (const auto& c : cases) {
        Bytes file = good;
        const auto put = [](Bytes& bytes, size_t pos, const Set& set) {
            bytes[pos] = static_cast<uint8_t>(set.value & 0xFF);
            if (!set.byte) {
                bytes[pos + 1] = static_cast<uint8_t>(set.value >> 8);
            }
        };
        for (const Set& set : c.sets) {
            put(file, 16 + set.at - 2, set);
        }
        const PresetFileRead read = ParsePresetFile(file);
        ASSERT_EQ(read.status, PresetFileStatus::Ok) << c.name;
        std::vector<std::string> lines;
        for (const ImageRangeFault& fault : read.mended) {
            lines.push_back(fault.Describe());
        }
        EXPECT_EQ(lines, c.lines) << c.name;
        // The body handed on is the file's with the mended values, and nothing else changed.
        Bytes expected(file.begin() + 16, file.end());
        for (const Set& set : c.after) {
            put(expected, set.at - 2, set);
        }
        EXPECT_EQ(read.body, expected) << c.name;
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
