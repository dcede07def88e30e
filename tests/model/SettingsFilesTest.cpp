#include "model/SettingsFiles.h"

#include "FailingFile.h"
#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/LUnitControl.h"
#include "model/PosixFileDevice.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh folder whose name contains points, removed with everything in it.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "narvo.files.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    static void Put(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << std::string(bytes.begin(), bytes.end());
    }
    static Bytes Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path m_folder;
    RecordingHost m_host;
    LUnitControl m_model{m_host};
    PosixFileDevice m_disk;
};

TEST_F(SettingsFilesTest, PresetFileGoesToTheDerivedNameAndReadsBack) {
    FeedImage(m_model, InRangePattern(5));
    const SaveTarget target = ResolveSaveTarget(m_disk, PathOf("setup.old.xyz"), PresetFileExtension);
    EXPECT_EQ(target.path, PathOf("setup.prs"));
    EXPECT_FALSE(target.needsConfirmation);

    const SaveResult saved = WritePresetFile(m_disk, m_model, target.path);
    ASSERT_TRUE(saved.Ok());
    EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
    const Bytes expected = BuildPresetFile(m_model);
    EXPECT_EQ(Get(target.path), expected);

    const PresetFileRead read = ReadPresetFile(m_disk, target.path);
    ASSERT_EQ(read.status, PresetFileStatus::Ok);
    EXPECT_EQ(read.body, Bytes(expected.begin() + 16, expected.end()));
}

TEST_F(SettingsFilesTest, UnitFileGoesToTheDerivedNameAndReadsBack) {
    const SaveTarget target = ResolveSaveTarget(m_disk, PathOf("hall"), UnitFileExtension);
    EXPECT_EQ(target.path, PathOf("hall.unt"));
    ASSERT_TRUE(WriteUnitFile(m_disk, m_model, target.path).Ok());
    EXPECT_EQ(Get(target.path), BuildUnitFile(m_model));
    EXPECT_EQ(ReadUnitFile(m_disk, target.path).status, UnitFileStatus::Ok);
}

TEST_F(SettingsFilesTest, AsksBeforeOverwritingOnlyWhatTheDialogDidNotAskAbout) {
    Put(PathOf("live.prs"), Bytes{1});
    const struct {
        const char* chosen;
        bool expected;
    } cases[] = {
        {"live.old", true},   // writes live.prs, which exists, though the dialog asked about live.old
        {"live.prs", false},  // the dialog has already asked about this very name
        {"other.old", false}, // other.prs does not exist
        {"live", true},
    };
    for (const auto& c : cases) {
        const SaveTarget target = ResolveSaveTarget(m_disk, PathOf(c.chosen), PresetFileExtension);
        EXPECT_EQ(target.needsConfirmation, c.expected) << c.chosen;
    }
}

TEST_F(SettingsFilesTest, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    const std::string path = PathOf("setup.prs");
    const Bytes old{'o', 'l', 'd'};
    using Step = FailingFile::Step;
    const struct {
        Step step;
        size_t bytesBeforeFailure;
        SaveStatus expected;
    } cases[] = {
        {Step::Create, 0, SaveStatus::CreateFailed}, {Step::Write, 0, SaveStatus::WriteFailed},
        {Step::Write, 100, SaveStatus::WriteFailed}, {Step::Write, 931, SaveStatus::WriteFailed},
        {Step::Sync, 0, SaveStatus::SyncFailed},     {Step::Close, 0, SaveStatus::CloseFailed},
        {Step::Rename, 0, SaveStatus::RenameFailed},
    };
    for (const auto& c : cases) {
        Put(path, old);
        FailingFile device;
        device.FailAt(c.step, c.bytesBeforeFailure);
        const SaveResult result = WritePresetFile(device, m_model, path);

        const std::string label =
            std::to_string(static_cast<int>(c.step)) + "/" + std::to_string(c.bytesBeforeFailure);
        EXPECT_EQ(result.status, c.expected) << label;
        EXPECT_EQ(result.error, ENOSPC) << label;
        EXPECT_EQ(Get(path), old) << label;
        EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"}) << label;
        if (c.step != Step::Create) {
            // The new content went to a file of its own beside the target, never to the target.
            ASSERT_EQ(device.CreatedFiles().size(), 1u) << label;
            EXPECT_EQ(fs::path(device.CreatedFiles()[0]).parent_path(), m_folder) << label;
            EXPECT_NE(device.CreatedFiles()[0], path) << label;
        }
    }
}

TEST_F(SettingsFilesTest, SuccessfulSaveReplacesTheOldFile) {
    const std::string path = PathOf("setup.prs");
    Put(path, Bytes{'o', 'l', 'd'});
    FailingFile device; // failing nothing
    ASSERT_TRUE(WritePresetFile(device, m_model, path).Ok());
    EXPECT_EQ(Get(path), BuildPresetFile(m_model));
    EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
}

TEST_F(SettingsFilesTest, SaveIntoAMissingFolderFails) {
    const SaveResult result = WritePresetFile(m_disk, m_model, PathOf("gone/setup.prs"));
    EXPECT_EQ(result.status, SaveStatus::CreateFailed);
    EXPECT_EQ(result.error, ENOENT);
}

TEST_F(SettingsFilesTest, SaveOverAFolderFailsAndKeepsIt) {
    fs::create_directory(PathOf("setup.prs"));
    const SaveResult result = WritePresetFile(m_disk, m_model, PathOf("setup.prs"));
    EXPECT_EQ(result.status, SaveStatus::RenameFailed);
    EXPECT_TRUE(fs::is_directory(PathOf("setup.prs")));
    EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
}

TEST_F(SettingsFilesTest, ReadingChecksWhatIsOnDisk) {
    Bytes longPreset = BuildPresetFile(m_model);
    longPreset.push_back(0);
    Put(PathOf("long.prs"), longPreset);
    Bytes longUnit = BuildUnitFile(m_model);
    longUnit.resize(20000, 0xEE);
    Put(PathOf("long.unt"), longUnit);
    fs::create_directory(PathOf("folder.prs"));

    EXPECT_EQ(ReadPresetFile(m_disk, PathOf("missing.prs")).status, PresetFileStatus::Unreadable);
    EXPECT_EQ(ReadPresetFile(m_disk, PathOf("folder.prs")).status, PresetFileStatus::Unreadable);
    EXPECT_EQ(ReadPresetFile(m_disk, PathOf("long.prs")).status, PresetFileStatus::WrongSize);
    EXPECT_EQ(ReadUnitFile(m_disk, PathOf("missing.unt")).status, UnitFileStatus::Unreadable);
    EXPECT_EQ(ReadUnitFile(m_disk, PathOf("folder.prs")).status, UnitFileStatus::Unreadable);
    EXPECT_EQ(ReadUnitFile(m_disk, PathOf("long.unt")).status, UnitFileStatus::Ok);
}

} // namespace
