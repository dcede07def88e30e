#include "model/SettingsFiles.h"

#include "FailingFile.h"
#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/LUnitControl.h"
#include "platform/PosixFileDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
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
        {Step::Rename, 0, SaveStatus::RenameFailed}, {Step::SetMode, 0, SaveStatus::ModeFailed},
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

// The new file is renamed and removed in the folder it was made in, even when the folder's name
// is taken by another folder meanwhile: no new file is left behind, nothing lands elsewhere.
TEST_F(SettingsFilesTest, TheNewFileStaysInTheFolderItWasMadeIn) {
    for (const bool rename : {false, true}) {
        fs::create_directory(PathOf("live"));
        const std::string made = PathOf("live/.setup.prs.tmp");
        PosixFileDevice device;
        ASSERT_TRUE(device.Create(made));
        ASSERT_TRUE(device.Write(Bytes{'n', 'e', 'w'}));
        ASSERT_TRUE(device.Close());
        fs::rename(PathOf("live"), PathOf("moved"));
        fs::create_directory(PathOf("live"));
        if (rename) {
            EXPECT_TRUE(device.Rename(made, PathOf("live/setup.prs")));
            EXPECT_EQ(Get(PathOf("moved/setup.prs")), (Bytes{'n', 'e', 'w'}));
            EXPECT_TRUE(fs::is_empty(PathOf("live")));
        } else {
            EXPECT_TRUE(device.Remove(made));
            EXPECT_TRUE(fs::is_empty(PathOf("moved")));
        }
        fs::remove_all(PathOf("live"));
        fs::remove_all(PathOf("moved"));
    }
}

// A name of 250 bytes (the longest the new file's name leaves room for is less): the new file's
// name is cut to the 255 bytes a folder entry may have, the save succeeds and nothing is left.
TEST_F(SettingsFilesTest, LongNamesSaveAndTheNewFileNameFitsAFolderEntry) {
    for (const std::string& name :
         {std::string(246, 'a') + ".prs",
          std::string(82, 'x') + std::string(55, 'y') + "\xE4\xB8\xAD\xE4\xB8\xAD.prs"}) {
        ASSERT_LE(name.size(), 255u);
        const std::string path = PathOf(name);
        Put(path, Bytes{'o', 'l', 'd'});
        FailingFile device;
        const SaveResult result = WritePresetFile(device, m_model, path);
        EXPECT_TRUE(result.Ok()) << static_cast<int>(result.status) << " " << result.error;
        EXPECT_EQ(Get(path), BuildPresetFile(m_model));
        EXPECT_EQ(Names(), std::set<std::string>{name});
        ASSERT_EQ(device.CreatedFiles().size(), 1u);
        EXPECT_LE(fs::path(device.CreatedFiles()[0]).filename().string().size(), 255u);
        fs::remove(path);
    }
    // Cut at a character boundary: never inside a multi-byte character.
    const std::string chinese = PathOf(std::string(240, 'a') + "\xE4\xB8\xAD\xE4\xB8\xAD");
    for (unsigned attempt : {0u, 7u, 4000000000u}) {
        const std::string temporary = fs::path(TemporaryNameBeside(chinese, attempt)).filename().string();
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_EQ(temporary.front(), '.');
        EXPECT_TRUE(fs::path(temporary).extension() == ".tmp");
        for (size_t i = 0; i + 1 < temporary.size(); ++i) {
            // A lead byte of the three-byte character is followed by its two continuation bytes.
            if (static_cast<unsigned char>(temporary[i]) == 0xE4) {
                ASSERT_LT(i + 2, temporary.size());
                EXPECT_EQ(static_cast<unsigned char>(temporary[i + 2]) & 0xC0, 0x80);
            }
        }
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

struct NodeFacts {
    bool exists = false;
    mode_t type = 0; // S_IFMT bits
    dev_t dev = 0;
    ino_t ino = 0;
    std::string linkTo; // what a symbolic link holds; empty for anything else
    bool operator==(const NodeFacts&) const = default;
};

NodeFacts NodeOf(const std::string& path) {
    NodeFacts facts;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return facts;
    }
    facts = {true, st.st_mode & S_IFMT, st.st_dev, st.st_ino, {}};
    if (S_ISLNK(st.st_mode)) {
        facts.linkTo = fs::read_symlink(path).string();
    }
    return facts;
}

// A socket bound at path, closed again: its node stays.
void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

// Saving writes regular files only. Anything else at the name, or at the end of its links, is
// refused and left as it was: a rename would put a file in place of the pipe, device node,
// socket or folder. A regular file, directly or through a link, is written and the link stays.
TEST_F(SettingsFilesTest, SaveWritesOnlyRegularFilesAndLeavesEveryOtherNodeAlone) {
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
    MakeSocket(PathOf("sock"));
    fs::create_directory(PathOf("folder"));
    Put(PathOf("file"), Bytes{'o', 'l', 'd'});
    const struct {
        const char* name;
        std::string saveTo;
        std::string endsAt; // the node the save would write
        std::string linkTo; // when saveTo is made a symbolic link to this
        bool written;
    } cases[] = {
        {"named pipe", PathOf("pipe"), PathOf("pipe"), "", false},
        {"named pipe via a link", PathOf("to-pipe.prs"), PathOf("pipe"), "pipe", false},
        {"character device via a link", PathOf("null.prs"), "/dev/null", "/dev/null", false},
        {"socket", PathOf("sock"), PathOf("sock"), "", false},
        {"socket via a link", PathOf("to-sock.prs"), PathOf("sock"), "sock", false},
        {"folder", PathOf("folder"), PathOf("folder"), "", false},
        {"folder via a link", PathOf("to-folder.prs"), PathOf("folder"), "folder", false},
        {"regular file", PathOf("file"), PathOf("file"), "", true},
        {"regular file via a link", PathOf("to-file.prs"), PathOf("file"), "file", true},
    };
    for (const auto& c : cases) {
        if (!c.linkTo.empty()) {
            fs::create_symlink(c.linkTo, c.saveTo);
        }
        const NodeFacts link = NodeOf(c.saveTo);
        const NodeFacts node = NodeOf(c.endsAt);
        ASSERT_TRUE(node.exists) << c.name;
        const std::set<std::string> names = Names();

        FileDevice& device = m_disk;
        const SaveResult result = WritePresetFile(device, m_model, c.saveTo);

        EXPECT_EQ(Names(), names) << c.name << ": nothing left beside it";
        if (!c.linkTo.empty()) {
            EXPECT_EQ(NodeOf(c.saveTo), link) << c.name << ": the link stays";
        }
        EXPECT_EQ(result.path, c.saveTo) << c.name << ": the name chosen";
        EXPECT_EQ(result.target, c.endsAt) << c.name;
        if (c.written) {
            EXPECT_TRUE(result.Ok()) << c.name << ": " << static_cast<int>(result.status);
            EXPECT_EQ(Get(c.endsAt), BuildPresetFile(m_model)) << c.name;
            EXPECT_EQ(NodeOf(c.endsAt).type, S_IFREG) << c.name;
            Put(c.endsAt, Bytes{'o', 'l', 'd'});
        } else {
            EXPECT_EQ(result.status, SaveStatus::NotAFile) << c.name;
            EXPECT_EQ(NodeOf(c.endsAt), node) << c.name << ": the node is unchanged";
        }
    }
    EXPECT_TRUE(fs::is_empty(PathOf("folder")));
}

TEST_F(SettingsFilesTest, SaveThroughASymbolicLinkWritesItsTarget) {
    fs::create_directory(PathOf("real"));
    const std::string target = PathOf("real/setup.prs");
    Put(target, Bytes{'o', 'l', 'd'});
    const struct {
        const char* name;
        std::string link;
        std::string pointsTo; // as written into the link
        std::string written;
    } cases[] = {
        {"relative", PathOf("rel.prs"), "real/setup.prs", target},
        {"absolute", PathOf("abs.prs"), target, target},
        {"link to a link", PathOf("chain.prs"), "rel.prs", target},
        {"link through a linked folder", PathOf("folder.prs"), "linked/setup.prs", target},
    };
    fs::create_directory_symlink("real", PathOf("linked"));
    for (const auto& c : cases) {
        fs::create_symlink(c.pointsTo, c.link);
        const SaveResult result = WritePresetFile(m_disk, m_model, c.link);
        ASSERT_TRUE(result.Ok()) << c.name << ": " << static_cast<int>(result.status);
        EXPECT_EQ(result.path, c.link) << c.name;
        EXPECT_EQ(result.target, c.written) << c.name;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.name << ": the link stays a link";
        EXPECT_EQ(Get(c.written), BuildPresetFile(m_model)) << c.name;
        Put(target, Bytes{'o', 'l', 'd'});
    }
    EXPECT_EQ(Names(),
              (std::set<std::string>{"abs.prs", "chain.prs", "folder.prs", "linked", "real", "rel.prs"}));
    EXPECT_EQ(fs::directory_iterator(PathOf("real"))->path().filename(), "setup.prs")
        << "nothing left beside it";

    fs::create_symlink("loop-b.prs", PathOf("loop-a.prs"));
    fs::create_symlink("loop-a.prs", PathOf("loop-b.prs"));
    const SaveResult loop = WritePresetFile(m_disk, m_model, PathOf("loop-a.prs"));
    EXPECT_EQ(loop.status, SaveStatus::LookFailed);
    EXPECT_EQ(loop.error, ELOOP);
    EXPECT_EQ(loop.path, PathOf("loop-a.prs"));
}

// A link to nothing is refused and named as chosen: no file appears where it points.
TEST_F(SettingsFilesTest, SaveThroughADanglingLinkIsRefusedAndNamesTheLink) {
    fs::create_directory(PathOf("real"));
    for (const std::string& pointsTo : {std::string("real/new.prs"), PathOf("gone/new.prs")}) {
        const std::string link = PathOf("new.prs");
        fs::create_symlink(pointsTo, link);
        const SaveResult result = WritePresetFile(m_disk, m_model, link);
        EXPECT_EQ(result.status, SaveStatus::DanglingLink) << pointsTo;
        EXPECT_EQ(result.error, ENOENT);
        EXPECT_EQ(result.path, link);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(PathOf("real/new.prs")));
        EXPECT_EQ(Names(), (std::set<std::string>{"new.prs", "real"}));
        fs::remove(link);
    }
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kernel's own files are no settings files: a link into /proc is refused and nothing is
// written there (this process keeps its name).
TEST_F(SettingsFilesTest, SaveThroughALinkIntoProcIsRefused) {
    const std::string comm = "/proc/" + std::to_string(::getpid()) + "/comm";
    const std::string name = ReadText(comm);
    ASSERT_FALSE(name.empty());
    for (const std::string& into : {std::string("/proc/self/comm"), comm}) {
        const std::string link = PathOf("comm.prs");
        fs::create_symlink(into, link);
        const SaveResult result = WritePresetFile(m_disk, m_model, link);
        EXPECT_EQ(result.status, SaveStatus::NotOnDisk) << into;
        EXPECT_EQ(result.path, link);
        EXPECT_EQ(ReadText(comm), name) << into;
        EXPECT_EQ(Names(), std::set<std::string>{"comm.prs"});
        fs::remove(link);
    }
    EXPECT_EQ(WritePresetFile(m_disk, m_model, comm).status, SaveStatus::NotOnDisk);
    EXPECT_EQ(ReadText(comm), name);
}

int Sysctl(const char* path) {
    std::ifstream in(path);
    int value = -1;
    in >> value;
    return value;
}

// In a shared sticky folder the kernel does not follow a link that belongs to someone else (when
// fs.protected_symlinks is on): the save is refused and the other user's file stays as it was.
TEST_F(SettingsFilesTest, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
    if (Sysctl("/proc/sys/fs/protected_symlinks") != 1) {
        GTEST_SKIP() << "fs.protected_symlinks is not 1 on this machine: the kernel follows every link";
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the link to a second user";
    }
    const uid_t other = 1000 + (::geteuid() == 1000 ? 1 : 0);
    const std::string share = PathOf("share");
    fs::create_directory(share);
    ASSERT_EQ(::chmod(share.c_str(), 01777), 0);
    const std::string victim = PathOf("victim.prs");
    Put(victim, Bytes{'m', 'i', 'n', 'e'});
    const std::string link = share + "/x.prs";
    fs::create_symlink(victim, link);
    if (::lchown(link.c_str(), other, other) != 0) {
        GTEST_SKIP() << "user " << other << " cannot own the link here (uids not mapped)";
    }

    const SaveResult result = WritePresetFile(m_disk, m_model, link);
    EXPECT_EQ(result.status, SaveStatus::LookFailed);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(result.path, link);
    EXPECT_EQ(Get(victim), (Bytes{'m', 'i', 'n', 'e'}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(std::distance(fs::directory_iterator(share), fs::directory_iterator()), 1);
}

TEST_F(SettingsFilesTest, SaveKeepsThePermissionBitsOfTheOldFile) {
    const std::string path = PathOf("setup.prs");
    // Never setuid, setgid or sticky: a save is no program.
    for (const mode_t mode : {0600, 0640, 0604, 0660, 0755, 04755, 02775, 06777, 01644}) {
        Put(path, Bytes{'o', 'l', 'd'});
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WritePresetFile(m_disk, m_model, path).Ok());
        EXPECT_EQ(ModeOf(path), mode & 0777) << std::oct << mode;
        EXPECT_EQ(Get(path), BuildPresetFile(m_model));
    }
}

// Decided by the mode bits, so the refusal holds for root as well.
TEST_F(SettingsFilesTest, ReadOnlyFileIsRefusedAndLeftAsItIs) {
    const std::string path = PathOf("setup.prs");
    const Bytes old{'o', 'l', 'd'};
    for (const mode_t mode : {0444, 0400, 0000}) {
        Put(path, old);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const SaveResult result = WritePresetFile(m_disk, m_model, path);
        EXPECT_EQ(result.status, SaveStatus::ReadOnly) << std::oct << mode;
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
        ::chmod(path.c_str(), 0600); // readable again, for an ordinary user too
        EXPECT_EQ(Get(path), old);
    }
}

// Where no new file can be made beside it (a full disk, a read-only folder), a file is never
// written in place: the save is refused and the file keeps every byte.
TEST_F(SettingsFilesTest, NoNewFileBesideTheTargetLeavesItUntouched) {
    const std::string path = PathOf("setup.prs");
    const Bytes old(14, 'o');
    Put(path, old);
    const ino_t inode = InodeOf(path);
    FailingFile full;
    full.FailAt(FailingFile::Step::Create);
    const SaveResult result = WritePresetFile(full, m_model, path);
    EXPECT_EQ(result.status, SaveStatus::CreateFailed);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
}

// While it lives, this thread writes only where the mode bits let it: root (also root of a user
// namespace, as the test command runs) gives up its right to write anywhere (CAP_DAC_OVERRIDE, and
// CAP_DAC_READ_SEARCH with it) and meets a read-only folder as an ordinary user does, who has no
// such right to give up. Only the thread's effective rights change, and they come back at the end.
class OnlyTheModeBits {
public:
    OnlyTheModeBits() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_held = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~OnlyTheModeBits() {
        if (m_held) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    OnlyTheModeBits(const OnlyTheModeBits&) = delete;
    OnlyTheModeBits& operator=(const OnlyTheModeBits&) = delete;
    bool Held() const { return m_held; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_held = false;
};

// The same with a folder that really takes no new file, for root too.
TEST_F(SettingsFilesTest, WritableFileInAReadOnlyFolderIsRefusedAndLeftAsItIs) {
    const std::string path = PathOf("setup.prs");
    const Bytes old(14, 'o');
    Put(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(m_folder.c_str(), 0555), 0);
    SaveResult result;
    {
        const OnlyTheModeBits modeBits;
        if (!modeBits.Held()) {
            ::chmod(m_folder.c_str(), 0700);
            GTEST_SKIP() << "this thread's capabilities cannot be lowered here (capget/capset refused)";
        }
        result = WritePresetFile(m_disk, m_model, path);
    }
    ::chmod(m_folder.c_str(), 0700);
    EXPECT_EQ(result.status, SaveStatus::CreateFailed);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(Names(), std::set<std::string>{"setup.prs"});
}

// Opening looks before it opens: a named pipe (or any node that is not a regular file) is
// refused without ever being opened.
TEST_F(SettingsFilesTest, ReadingNeverOpensANodeThatIsNotARegularFile) {
    const std::string fifo = PathOf("pipe.prs");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe.prs", PathOf("to-pipe.prs"));
    const std::string regular = PathOf("setup.prs");
    Put(regular, BuildPresetFile(m_model));

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    const auto opens = [watch] {
        alignas(inotify_event) char buf[4096];
        int count = 0;
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };

    EXPECT_EQ(ReadPresetFile(m_disk, fifo).status, PresetFileStatus::Unreadable);
    EXPECT_EQ(m_disk.LastError(), EINVAL);
    EXPECT_EQ(ReadUnitFile(m_disk, PathOf("to-pipe.prs")).status, UnitFileStatus::Unreadable);
    EXPECT_EQ(opens(), 0) << "the pipe was opened";
    EXPECT_EQ(ReadPresetFile(m_disk, regular).status, PresetFileStatus::Ok);

    // The watch itself sees opens: a reader of the pipe shows up.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::close(reader);
    EXPECT_EQ(opens(), 1);
    ::close(watch);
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
