// The whole-unit upload into a unit file and the download of a unit file into the processor,
// against the simulated processor over a pseudo-terminal.
#include "PresetCommandsFixture.h"
#include "model/PresetFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>

namespace {

// The processor answers the upload's first chunk request with this chunk (ahead of its own
// answer, which then answers nothing).
class ChunkAnswerFixture : public PresetCommandsFixture {
protected:
    void AnswerTheFirstChunkWith(const std::vector<uint8_t>& data) {
        sim.SetFaults(MakeFaults([&](SimFaults& f) {
            f.garbagePrefix = Reply(cmd::kReadPresetChunk, data);
            f.onlyCommand = cmd::kReadPresetChunk;
            f.times = 1;
        }));
    }
};

using UnitTransferTest = ChunkAnswerFixture;

SimProcessor::DeviceInfoBytes Info(uint8_t seed) {
    SimProcessor::DeviceInfoBytes info{};
    for (size_t i = 0; i < info.size(); ++i) {
        info[i] = static_cast<uint8_t>(seed + i);
    }
    return info;
}

std::vector<Request> PresetRead(uint8_t preset) {
    std::vector<Request> out{{cmd::kSelectPreset, {preset}}};
    for (uint8_t c = 0; c < 19; ++c) {
        out.push_back({cmd::kReadPresetChunk, {c}});
    }
    return out;
}

// The download's requests for a unit file, as the processor should receive them.
std::vector<Request> DownloadRequests(const std::vector<uint8_t>& file) {
    const UnitFileRead read = ParseUnitFile(file);
    std::vector<Request> out{{cmd::kFactoryDefault, {}}};
    std::vector<uint8_t> info{1, 0, 17};
    info.insert(info.end(), read.deviceInfo.begin() + 1, read.deviceInfo.end());
    out.push_back({cmd::kWriteEeprom, info});
    for (int slot = 1; slot <= 20; ++slot) {
        if (!IsStoredRecord(read.records[static_cast<size_t>(slot - 1)])) {
            continue;
        }
        const auto chunks = DownloadChunks(read.records, slot);
        for (uint8_t c = 0; c < 19; ++c) {
            std::vector<uint8_t> data{c, static_cast<uint8_t>(slot - 1)};
            data.insert(data.end(), chunks[c].begin(), chunks[c].end());
            out.push_back({cmd::kDownload, data});
        }
    }
    out.push_back({cmd::kMcuReset, {}});
    return out;
}

class UnitTransferFlow : public PresetCommandsFixture {
protected:
    // As ConnectAndSettle, over a link whose writes the test sees: a download ends the link
    // shortly after its last request, which may reach the processor only after that.
    void ConnectWatchedAndSettle() {
        ConnectHooked(Transport::Serial, {});
        ASSERT_TRUE(WaitSettled());
    }
    // Upload with presets 2 and 5 stored; the unit file goes to unit.unt.
    void Upload() {
        commandsHost.saveAnswer = PathOf("unit.old");
        transfer.UploadUnit();
        ASSERT_TRUE(WaitUploadSaved());
    }
};

TEST_F(UnitTransferFlow, UploadReadsTheStoredPresetsIntoAUnitFile) {
    sim.SetDeviceInfo(Info(0x30));
    sim.StorePreset(2, MarkedImage(11));
    sim.StorePreset(5, MarkedImage(22));
    ConnectAndSettle();
    sim.ClearReceived();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    commandsHost.saveAnswer = PathOf("unit.old");
    transfer.UploadUnit();
    EXPECT_TRUE(transfer.IsUploading());
    EXPECT_EQ(transfer.GetUploadPreset(), 2);
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    EXPECT_EQ(host.process.GetStatusText(), QStringLiteral("Upload preset now , please wait..."));
    EXPECT_TRUE(host.process.IsShowPending());

    // The presets are read; the save waits for tmUpload.
    ASSERT_TRUE(WaitLinked([this] { return transfer.UploadTimer().IsEnabled(); }, "the upload's read"));
    EXPECT_EQ(transfer.GetUploadPreset(), UnitTransfer::kUploadDone);
    EXPECT_TRUE(conversation.IsLevelPollRunning());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_FALSE(host.process.IsShowPending());
    EXPECT_TRUE(commandsHost.saveDialogs.empty());
    ASSERT_TRUE(WaitUploadSaved());

    std::vector<Request> expected{{cmd::kReadEeprom, {0, 0, 18}}};
    for (uint8_t p : {2, 5}) {
        const std::vector<Request> read = PresetRead(p);
        expected.insert(expected.end(), read.begin(), read.end());
    }
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_EQ(RequestsWithout(cmd::kLevels), expected);

    EXPECT_EQ(commandsHost.saveDialogs, std::vector<SettingsFileKind>{SettingsFileKind::Unit});
    const std::vector<uint8_t> file = ReadAll(PathOf("unit.unt"));
    EXPECT_EQ(file.size(), 18594u);
    EXPECT_EQ(file, UnitFileOf(sim));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"unit.unt"});
    EXPECT_TRUE(conversation.IsLevelPollRunning());
    // The save leaves the current folder alone.
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(host.information.isEmpty());
}

// The bar counts presets: its maximum is the number stored, and it moves one step as each preset
// but the last is read (the last one closes the window).
TEST_F(UnitTransferFlow, UploadProgressCountsTheStoredPresets) {
    for (int p : {1, 9, 20}) {
        sim.StorePreset(p, MarkedImage(static_cast<uint8_t>(p)));
    }
    ConnectAndSettle();
    commandsHost.saveAnswer = PathOf("unit.old");
    transfer.UploadUnit();
    QProgressBar* bar = host.process.GetProgressBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    std::vector<int> steps;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&steps](int value) { steps.push_back(value); });
    ASSERT_TRUE(WaitLinked([this] { return transfer.UploadTimer().IsEnabled(); }, "the upload's read"));
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_FALSE(host.process.isVisible());
    ASSERT_TRUE(WaitLinked([this] { return !commandsHost.saveDialogs.empty(); }, "the save dialog"));
}

// The image read counts its 19 chunks: the bar steps once for each chunk taken (the one just asked
// for not yet counted) and stands full when the last has come.
TEST_F(UnitTransferFlow, ImageReadProgressCountsItsChunks) {
    QProgressBar* bar = host.process.GetProgressBar();
    std::vector<int> steps;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&steps](int value) { steps.push_back(value); });
    ConnectAndSettle();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 19);
    std::vector<int> expected;
    for (int chunk = 0; chunk <= 17; ++chunk) {
        expected.push_back(chunk);
    }
    expected.push_back(19);
    EXPECT_EQ(steps, expected);
}

TEST_F(UnitTransferFlow, UploadOfPreset20AloneThenACancelledSave) {
    sim.StorePreset(20, MarkedImage(5));
    ConnectAndSettle();
    sim.ClearReceived();
    commandsHost.saveAnswer.reset();

    transfer.UploadUnit();
    ASSERT_TRUE(WaitUploadSaved());

    std::vector<Request> expected{{cmd::kReadEeprom, {0, 0, 18}}};
    const std::vector<Request> read = PresetRead(20);
    expected.insert(expected.end(), read.begin(), read.end());
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_EQ(RequestsWithout(cmd::kLevels), expected);
    EXPECT_TRUE(FolderEntries().empty());
    // The presets read stay in the model.
    const LUnitControl::StoredPreset& stored = host.model.GetStoredPreset(20);
    const UnitImage image = sim.PresetImage(20);
    EXPECT_EQ(stored[0], 20);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 926, stored.begin() + 1));
}

// A chunk that breaks its layout would put a preset into the unit file that the processor never
// sent: the connection ends instead, and the user is told that no unit file was saved.
TEST_F(UnitTransferTest, ShortPresetChunkEndsTheConnection) {
    sim.StorePreset(4, MarkedImage(3));
    ConnectAndSettle();
    commandsHost.saveAnswer = PathOf("unit.unt");
    AnswerTheFirstChunkWith({0, 1, 2, 3});
    transfer.UploadUnit();
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink() || !transfer.IsUploading(); }));
    ASSERT_FALSE(conversation.HasLink()) << "the upload went on past the chunk";
    EXPECT_EQ(CountRequests(cmd::kReadPresetChunk), 1u);
    EXPECT_GE(host.linkBrokenCount, 1);
    EXPECT_EQ(host.information,
              QStringList{"The link was lost part-way through the upload: no unit file was saved."});
    EXPECT_FALSE(transfer.IsUploading());
    EXPECT_FALSE(host.process.IsShowPending());
    // The save comes only from tmUpload: idle, it brings no dialog later.
    EXPECT_FALSE(transfer.UploadTimer().IsEnabled());
    EXPECT_TRUE(commandsHost.saveDialogs.empty());
    EXPECT_TRUE(FolderEntries().empty());
}

// A preset chunk one byte short, or empty, is no chunk: the upload ends before the unit file
// could take a byte the processor never sent.
class ShortPresetChunkTest : public ChunkAnswerFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(ShortPresetChunkTest, EndsTheUploadWithoutAFile) {
    sim.StorePreset(4, MarkedImage(3));
    ConnectAndSettle();
    commandsHost.saveAnswer = PathOf("unit.unt");
    std::vector<uint8_t> data{0};
    data.insert(data.end(), GetParam(), 0xEE);
    AnswerTheFirstChunkWith(data);
    transfer.UploadUnit();
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink() || !transfer.IsUploading(); }));
    ASSERT_FALSE(conversation.HasLink()) << "the upload went on past the chunk";
    EXPECT_EQ(CountRequests(cmd::kReadPresetChunk), 1u);
    EXPECT_FALSE(transfer.IsUploading());
    EXPECT_EQ(host.model.GetStoredPreset(4)[0], 0) << "nothing stored for the preset";
    // The save comes only from tmUpload: idle, it brings no dialog later.
    EXPECT_FALSE(transfer.UploadTimer().IsEnabled());
    EXPECT_TRUE(commandsHost.saveDialogs.empty());
    EXPECT_TRUE(FolderEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(Bytes, ShortPresetChunkTest, ::testing::Values(size_t{49}, size_t{0}));

struct UploadRefusal {
    const char* name;
    bool linked;
    const char* message;
};

class UploadRefusedTest : public PresetCommandsFixture,
                          public ::testing::WithParamInterface<UploadRefusal> {};

TEST_P(UploadRefusedTest, SaysWhyAndSendsNothing) {
    if (GetParam().linked) {
        ConnectAndSettle(); // the processor holds no preset
        sim.ClearReceived();
    }
    transfer.UploadUnit();
    if (GetParam().linked) {
        ASSERT_TRUE(WaitNextPoll()); // anything the refused upload asked would have come first
    }                                // without a link nothing can be sent
    EXPECT_EQ(host.information, QStringList{QString::fromLatin1(GetParam().message)});
    EXPECT_TRUE(RequestsWithout(cmd::kLevels).empty());
    EXPECT_FALSE(transfer.IsUploading());
    EXPECT_EQ(conversation.IsLevelPollRunning(), GetParam().linked);
    EXPECT_FALSE(host.process.IsShowPending());
}

INSTANTIATE_TEST_SUITE_P(Cases, UploadRefusedTest,
                         ::testing::Values(UploadRefusal{"NoLink", false, "You Must Connect First !!"},
                                           UploadRefusal{"NoStoredPreset", true,
                                                         "No Saving Preset Exist !!"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A processor that answers every request twice: each duplicate answers nothing asked, so both
// transfers ask exactly what they ask of an honest processor and carry the same bytes.
TEST_F(UnitTransferFlow, TransfersWithAProcessorThatAnswersTwiceAskEverythingOnce) {
    sim.SetDeviceInfo(Info(0x30));
    sim.StorePreset(2, MarkedImage(11));
    sim.StorePreset(5, MarkedImage(22));
    ASSERT_NO_FATAL_FAILURE(ConnectWatchedAndSettle());
    sim.ClearReceived();
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.answerTwice = true;
        f.gap = std::chrono::milliseconds(2);
    }));
    Upload();
    std::vector<Request> expected{{cmd::kReadEeprom, {0, 0, 18}}};
    for (uint8_t p : {2, 5}) {
        const std::vector<Request> read = PresetRead(p);
        expected.insert(expected.end(), read.begin(), read.end());
    }
    expected.push_back({cmd::kKeepAlive, {}});
    EXPECT_EQ(RequestsWithout(cmd::kLevels), expected);
    const std::vector<uint8_t> file = ReadAll(PathOf("unit.unt"));
    EXPECT_EQ(file, UnitFileOf(sim));
    EXPECT_GT(conversation.DroppedReplyCount(), 0u);

    sim.ClearPreset(2);
    sim.ClearReceived();
    commandsHost.openAnswer = PathOf("unit.unt");
    transfer.DownloadUnitFile();
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink(); }));
    ASSERT_TRUE(WaitWritesArrived());
    std::vector<Request> download = RequestsWithout(cmd::kLevels);
    std::erase_if(download, [](const Request& r) { return r.code == cmd::kKeepAlive; });
    EXPECT_EQ(download, DownloadRequests(file));
    EXPECT_TRUE(sim.IsPresetUsed(2));
    EXPECT_EQ(sim.ResetCount(), 1);
    EXPECT_TRUE(host.mainEnabled);
}

TEST_F(UnitTransferFlow, DownloadOfTheUploadedFileRestoresThePresets) {
    sim.SetDeviceInfo(Info(0x30));
    sim.StorePreset(2, MarkedImage(11));
    sim.StorePreset(5, MarkedImage(22));
    const UnitImage preset2 = sim.PresetImage(2);
    const UnitImage preset5 = sim.PresetImage(5);
    ASSERT_NO_FATAL_FAILURE(ConnectWatchedAndSettle());
    Upload();
    const std::vector<uint8_t> file = ReadAll(PathOf("unit.unt"));
    ASSERT_EQ(file.size(), 18594u);

    // The processor changes meanwhile.
    sim.ClearPreset(2);
    sim.StorePreset(7, MarkedImage(33));
    sim.SetDeviceInfo(Info(0x90));
    sim.ClearReceived();
    commandsHost.openAnswer = PathOf("unit.unt");

    transfer.DownloadUnitFile();
    EXPECT_TRUE(transfer.IsDownloading());
    EXPECT_EQ(transfer.GetDownloadSlot(), 1);
    EXPECT_EQ(conversation.GetAckState(), AckState::DownloadStart);
    EXPECT_FALSE(host.mainEnabled);
    EXPECT_FALSE(conversation.IsLevelPollRunning());
    EXPECT_TRUE(host.process.isVisible());
    EXPECT_FALSE(host.process.IsShowPending()); // shown at once, not modally
    EXPECT_EQ(host.process.GetStatusText(), QStringLiteral("Download preset now , please wait..."));
    EXPECT_EQ(host.process.GetProgressBar()->maximum(), 2);

    // The processor restarts and the connection ends.
    ASSERT_TRUE(WaitUntil([this] { return !conversation.HasLink(); }));
    ASSERT_TRUE(WaitWritesArrived());
    EXPECT_EQ(Requests(), DownloadRequests(file));
    EXPECT_EQ(transfer.GetDownloadSlot(), UnitTransfer::kDownloadDone);
    EXPECT_FALSE(transfer.IsDownloading());
    EXPECT_EQ(sim.ResetCount(), 1);
    EXPECT_GE(host.linkBrokenCount, 1);
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_EQ(commandsHost.focusRequests, 1);
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_TRUE(host.process.GetStatusText().isEmpty());

    // The processor holds the file's presets now, and only those.
    for (int p = 1; p <= 20; ++p) {
        EXPECT_EQ(sim.IsPresetUsed(p), p == 2 || p == 5) << p;
    }
    const UnitImage now2 = sim.PresetImage(2);
    const UnitImage now5 = sim.PresetImage(5);
    EXPECT_TRUE(std::equal(preset2.begin(), preset2.begin() + 925, now2.begin()));
    EXPECT_TRUE(std::equal(preset5.begin(), preset5.begin() + 925, now5.begin()));
    const SimProcessor::DeviceInfoBytes info = sim.GetDeviceInfo();
    const SimProcessor::DeviceInfoBytes uploaded = Info(0x30);
    EXPECT_EQ(info[0], 0x90); // byte 0 is not written back
    EXPECT_TRUE(std::equal(uploaded.begin() + 1, uploaded.end(), info.begin() + 1));
}

struct DownloadRefusal {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& file); // null: no file at all
};

class DownloadRefusedTest : public PresetCommandsFixture,
                            public ::testing::WithParamInterface<DownloadRefusal> {};

// A refused file sends nothing: the download would begin by resetting the processor's presets.
TEST_P(DownloadRefusedTest, SaysDownloadFileErrorAndSendsNothing) {
    sim.StorePreset(2, MarkedImage(11));
    sim.StorePreset(20, MarkedImage(12));
    ConnectAndSettle();
    const std::string path = PathOf("unit.unt");
    if (GetParam().spoil != nullptr) {
        std::vector<uint8_t> file = UnitFileOf(sim);
        GetParam().spoil(file);
        WriteAll(path, file);
    }
    commandsHost.openAnswer = path;
    sim.ClearReceived();

    transfer.DownloadUnitFile();
    ASSERT_TRUE(WaitNextPoll());

    // The message names the file.
    EXPECT_EQ(host.information,
              QStringList{QStringLiteral("Download File Error !!\n") + QString::fromStdString(path)});
    EXPECT_TRUE(RequestsWithout(cmd::kLevels).empty());
    EXPECT_FALSE(transfer.IsDownloading());
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_TRUE(host.mainEnabled);
    EXPECT_TRUE(conversation.IsLevelPollRunning());
    EXPECT_FALSE(host.process.isVisible());
    EXPECT_TRUE(sim.IsPresetUsed(2));
    EXPECT_EQ(sim.ResetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DownloadRefusedTest,
    ::testing::Values(DownloadRefusal{"Missing", nullptr},
                      DownloadRefusal{"Bytes18553", [](std::vector<uint8_t>& f) { f.resize(18553); }},
                      DownloadRefusal{"OtherIdentity", [](std::vector<uint8_t>& f) { f[0] = '#'; }},
                      // Record 2 (preset 2, stored) claims to be preset 3.
                      DownloadRefusal{"WrongPresetNumber", [](std::vector<uint8_t>& f) { f[34 + 928] = 3; }},
                      DownloadRefusal{"PresetNumberZero", [](std::vector<uint8_t>& f) { f[34 + 928] = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTransferTest, DownloadNeedsALinkAndAFile) {
    transfer.DownloadUnitFile();
    EXPECT_EQ(host.information, QStringList{QStringLiteral("You Must Connect First !!")});
    EXPECT_TRUE(commandsHost.openDialogs.empty());

    ConnectAndSettle();
    sim.ClearReceived();
    commandsHost.openAnswer.reset();
    transfer.DownloadUnitFile();
    ASSERT_TRUE(WaitNextPoll());
    EXPECT_EQ(commandsHost.openDialogs.size(), 1u);
    EXPECT_EQ(host.information.size(), 1);
    EXPECT_TRUE(RequestsWithout(cmd::kLevels).empty());
}

// Replies of a transfer that is not under way ask the processor for nothing.
TEST_F(UnitTransferTest, TransferRepliesOutsideATransferAskForNothing) {
    ConnectAndSettle();
    sim.ClearReceived();
    std::vector<uint8_t> chunk(51, 0);
    conversation.OnDeviceReply(Reply(cmd::kReadEeprom, std::vector<uint8_t>(18, 0)));
    conversation.OnDeviceReply(Reply(cmd::kReadPresetChunk, chunk));
    conversation.OnDeviceReply(Reply(cmd::kDownload, {0}));
    conversation.Download().OnAcknowledge(AckState::DownloadPresets);
    ASSERT_TRUE(WaitNextPoll());
    EXPECT_TRUE(RequestsWithout(cmd::kLevels).empty());
    EXPECT_EQ(conversation.GetAckState(), AckState::Idle);
    EXPECT_TRUE(conversation.HasLink());
}

} // namespace
