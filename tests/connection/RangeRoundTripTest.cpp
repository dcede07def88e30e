// A processor holding a value outside its range: what the editor saves from it (a preset file,
// a unit file after an upload) opens again, the user is told which values were brought into
// range, and only values in range go back to the processor.
#include "PresetCommandsFixture.h"
#include "connection/RangeNotice.h"
#include "model/DefaultImage.h"
#include "model/ImageRanges.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <string>

namespace {

struct RangedField {
    const char* name; // as ImageFields names it
    const char* test; // the test's name
};

const ImageField& Field(const std::string& name) {
    const auto& fields = ImageFields();
    const auto it =
        std::find_if(fields.begin(), fields.end(), [&](const ImageField& f) { return f.name == name; });
    EXPECT_NE(it, fields.end()) << name;
    return it != fields.end() ? *it : fields.front();
}

unsigned FieldOf(const UnitImage& image, const ImageField& f) {
    return f.width == 2 ? image[f.offset] | (image[f.offset + 1] << 8) : image[f.offset];
}

// The default image with the field one past its maximum.
UnitImage OutOfRangeImage(const ImageField& f) {
    UnitImage image = DefaultImage();
    const unsigned outside = f.max + 1u;
    image[f.offset] = static_cast<uint8_t>(outside & 0xFF);
    if (f.width == 2) {
        image[f.offset + 1] = static_cast<uint8_t>(outside >> 8);
    }
    return image;
}

// A number comes back as its maximum, a mask without the bit it may not have.
unsigned InRange(const ImageField& f) {
    return f.bits ? 0 : f.max;
}

QString Line(const ImageField& f) {
    return QStringLiteral("%1 = %2 (%3 to %4)")
        .arg(QString::fromStdString(f.name))
        .arg(f.max + 1u)
        .arg(f.min)
        .arg(f.max);
}

const QString kHeading = QStringLiteral("Values out of range were brought into range:");

class RangeRoundTripTest : public PresetCommandsFixture, public ::testing::WithParamInterface<RangedField> {};

// The image read from the processor is brought into range as it arrives, with the notice: the
// controls show the value in range, an edit sends it, and a preset file saved from it holds it.
TEST_P(RangeRoundTripTest, ProcessorImageIsTakenInRangeAndSavedSo) {
    const ImageField& f = Field(GetParam().name);
    sim.LoadImage(OutOfRangeImage(f));
    ConnectAndSettle();
    EXPECT_EQ(host.information, QStringList{kHeading + QLatin1Char('\n') + Line(f)});
    EXPECT_EQ(FieldOf(host.model.GetImage(), f), InRange(f)) << "the editor holds what it shows";
    EXPECT_FALSE(FindOutOfRange(host.model.GetImage(), 0));

    host.information.clear();
    commandsHost.saveAnswer = PathOf("held.prs");
    files.SavePresetFile();
    const std::vector<uint8_t> saved = ReadAll(PathOf("held.prs"));
    ASSERT_EQ(saved.size(), 932u);
    EXPECT_TRUE(ParsePresetFile(saved).mended.empty());

    commandsHost.openAnswer = PathOf("held.prs");
    files.OpenCommand();
    ASSERT_TRUE(WaitLinked([this] { return conversation.GetCloseOnLevelReply() == 0; }, "the load's end"));
    ASSERT_TRUE(WaitProgressClosed());
    EXPECT_TRUE(host.information.isEmpty());
    EXPECT_EQ(FieldOf(sim.Image(), f), InRange(f)) << "the processor was sent the value in range";
    EXPECT_TRUE(conversation.IsOnline());
}

TEST_P(RangeRoundTripTest, UploadedUnitFileDownloadsTheFieldInRange) {
    const ImageField& f = Field(GetParam().name);
    sim.StorePreset(3, OutOfRangeImage(f));
    sim.StorePreset(7, DefaultImage());
    ConnectAndSettle();

    commandsHost.saveAnswer = PathOf("unit.unt");
    transfer.UploadUnit();
    ASSERT_TRUE(WaitUploadSaved());
    ASSERT_EQ(ReadAll(PathOf("unit.unt")).size(), 18594u);
    EXPECT_TRUE(host.information.isEmpty());

    commandsHost.openAnswer = PathOf("unit.unt");
    transfer.DownloadUnitFile();
    EXPECT_EQ(host.information, QStringList{kHeading + QStringLiteral("\nPreset 3: ") + Line(f)});
    EXPECT_TRUE(transfer.IsDownloading());
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink(); }));
    EXPECT_EQ(sim.ResetCount(), 1);

    EXPECT_EQ(FieldOf(sim.PresetImage(3), f), InRange(f)) << "the processor was sent the value in range";
    EXPECT_TRUE(sim.IsPresetUsed(7));
    const UnitImage untouched = sim.PresetImage(7);
    EXPECT_TRUE(std::equal(untouched.begin() + 1, untouched.begin() + 925, DefaultImage().begin() + 1));
}

// One field of each kind: 16-bit numbers, bytes, masks, in inputs and outputs. (The mute and
// band-bypass masks go out bit by bit, one command per channel or band: a bit that names no
// channel is never sent, and the processor keeps what it held there. The model's tests cover
// what reading makes of them.)
INSTANTIATE_TEST_SUITE_P(Fields, RangeRoundTripTest,
                         ::testing::Values(RangedField{"InA delay", "InADelay"},
                                           RangedField{"Out6 gain", "Out6Gain"},
                                           RangedField{"InB GEQ band 31", "InBGeqBand31"},
                                           RangedField{"Out1 PEQ band 9 freq", "Out1PeqFreq"},
                                           RangedField{"Out3 PEQ band 1 Q", "Out3PeqQ"},
                                           RangedField{"Out4 PEQ band 4 type", "Out4PeqType"},
                                           RangedField{"InB low-pass slope", "InBLowPassSlope"},
                                           RangedField{"Out5 routing", "Out5Routing"},
                                           RangedField{"Out6 mix InB", "Out6MixInB"},
                                           RangedField{"Out1 compressor ratio", "Out1CompressorRatio"},
                                           RangedField{"InB gate release", "InBGateRelease"},
                                           RangedField{"Out3 compressor attack", "Out3CompressorAttack"},
                                           RangedField{"Out6 limiter threshold", "Out6LimiterThreshold"},
                                           RangedField{"Out2 link mask", "Out2LinkMask"}),
                         [](const auto& info) { return std::string(info.param.test); });

using RangeNoticeTest = PresetCommandsFixture;

// A file whose every value is out of range still opens; the message lists the first values and
// counts the others, so that it fits on the screen.
TEST_F(RangeNoticeTest, ALongListIsCutShortAndCounted) {
    std::vector<uint8_t> file(FileIdentity.begin(), FileIdentity.end());
    file.resize(930, 0xFF);
    file.push_back(0x0D);
    file.push_back(0x0A);
    const size_t mended = ParsePresetFile(file).mended.size();
    ASSERT_GT(mended, 100u);
    WriteAll(PathOf("ff.prs"), file);
    commandsHost.openAnswer = PathOf("ff.prs");

    files.OpenCommand();

    ASSERT_EQ(host.information.size(), 1);
    const QStringList lines = host.information[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + RangeNotice::kListedValues + 1);
    EXPECT_EQ(lines.front(), kHeading);
    EXPECT_EQ(lines[1], QStringLiteral("InA gate attack = 65535 (0 to 998)"));
    EXPECT_EQ(lines.back(), QStringLiteral("... and %1 more").arg(mended - RangeNotice::kListedValues));
    EXPECT_FALSE(FindOutOfRange(host.model.GetImage(), 0));
}

} // namespace
