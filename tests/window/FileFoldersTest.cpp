/*
 * Tests how FileFolders picks the folder a preset or unit file dialog opens in. Each kind
 * remembers the folder of the file last chosen for it, and falls back to the documents folder,
 * then the home folder, then an empty string. The fixture builds a small folder tree under a
 * temporary directory, so the tests never touch the real user's folders, except the last test.
 */
#include "window/FileFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh tree under its own temporary directory, which is removed with it.
struct FileFoldersTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        QDir root(temp.path());
        for (const char* name : {"home", "home/Documents", "home/live", "home/units"}) {
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(name)));
        }
    }
    // An absolute path under the temporary root; the file or folder it names need not exist.
    QString Path(const char* name) const { return QDir(temp.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir temp;
};

TEST_F(FileFoldersTest, EachKindOpensWhereAFileOfItsKindWasChosenLast) {
    FileFolders folders({Path("home/Documents"), Path("home")});
    // Nothing chosen yet: the documents folder, for both kinds.
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), Path("home/Documents"));
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Unit), Path("home/Documents"));

    // A preset chosen (opened or saved) moves only the preset dialogs; the file need not exist.
    folders.Remember(SettingsFileKind::Preset, Path("home/live/show.prs"));
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), Path("home/live"));
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Unit), Path("home/Documents"));
    folders.Remember(SettingsFileKind::Unit, Path("home/units/rig.unt"));
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Unit), Path("home/units"));
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), Path("home/live"));

    // Nothing chosen (a cancelled dialog) keeps the folder.
    folders.Remember(SettingsFileKind::Preset, QString());
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), Path("home/live"));

    // A folder removed since falls back to the documents folder.
    ASSERT_TRUE(QDir(Path("home/live")).removeRecursively());
    EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), Path("home/Documents"));
}

TEST_F(FileFoldersTest, WithoutADocumentsFolderTheHomeFolder) {
    const struct {
        const char* name;
        QString documents;
        QString home;
        QString start;
    } cases[] = {
        {"documents missing", Path("home/Papers"), Path("home"), Path("home")},
        {"documents unknown", QString(), Path("home"), Path("home")},
        {"documents is a file", Path("home/file"), Path("home"), Path("home")},
        {"neither", QString(), Path("nobody"), QString()},
    };
    // Made before the loop, so the "documents is a file" case sees a regular file where a folder
    // is expected.
    QFile file(Path("home/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const auto& c : cases) {
        // Nothing is remembered here, so both kinds must take the same fallback. In "neither",
        // "nobody" is never created, which leaves the start folder empty.
        FileFolders folders({c.documents, c.home});
        EXPECT_EQ(folders.StartFolder(SettingsFileKind::Preset), c.start) << c.name;
        EXPECT_EQ(folders.StartFolder(SettingsFileKind::Unit), c.start) << c.name;
    }
}

// Never the program's own folder, which the old dialogs opened in.
TEST(FileFolders, UserFoldersAreTheUsersNotTheProgramsFolder) {
    // Reads the real user's folders, not the temporary tree.
    const FileFolders::Folders user = FileFolders::UserFolders();
    EXPECT_EQ(user.home, QDir::homePath());
    EXPECT_FALSE(user.documents.isEmpty());
    EXPECT_NE(FileFolders().StartFolder(SettingsFileKind::Preset), QCoreApplication::applicationDirPath());
}

} // namespace
