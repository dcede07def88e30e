// The messages of a failed save, in the language the interface shows.
#include "connection/SettingsFileSaver.h"
#include "lang/LanguageTables.h"
#include "windowbase/LangTextSource.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Gives FailureText the built-in table's texts for one fixed language, so the same result can be
// checked in each language.
class Texts : public LangTextSource {
public:
    // The language is copied into a QString, so the view passed in need not outlive the object.
    explicit Texts(QStringView language) : m_language(language.toString()) {}
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, m_language);
    }

private:
    QString m_language;
};

TEST(SaveMessage, NamesTheFileAndTheReasonInEitherLanguage) {
    // Each case pairs a SaveResult with its expected message in English and in Chinese GB. The
    // last string is filled in only for the first CreateFailed case, and the expected text for
    // that case does not name it.
    const struct {
        const char* name;
        SaveResult result;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"read-only",
         {SaveStatus::ReadOnly, EACCES, "/home/u/a.prs", ""},
         "SAVE ERROR: /home/u/a.prs is read-only",
         "保存错误：/home/u/a.prs 是只读文件"},
        {"a pipe",
         {SaveStatus::NotAFile, 0, "/tmp/p.prs", ""},
         "SAVE ERROR: /tmp/p.prs is not a regular file",
         "保存错误：/tmp/p.prs 不是普通文件"},
        {"in /proc",
         {SaveStatus::NotOnDisk, 0, "/proc/x.prs", ""},
         "SAVE ERROR: /proc/x.prs is not a file on disk",
         "保存错误：/proc/x.prs 不是磁盘上的文件"},
        {"dangling link",
         {SaveStatus::DanglingLink, ENOENT, "l.prs", ""},
         "SAVE ERROR: l.prs is a link to a file that does not exist",
         "保存错误：l.prs 是指向不存在的文件的链接"},
        {"disk full",
         {SaveStatus::WriteFailed, ENOSPC, "/m/a.unt", ""},
         "SAVE ERROR: /m/a.unt: No space left on device",
         "保存错误：/m/a.unt：磁盘空间不足"},
        // A name holding a place marker of the texts keeps it.
        {"marker in the name",
         {SaveStatus::RenameFailed, EIO, "/m/%2 %1.prs", ""},
         "SAVE ERROR: /m/%2 %1.prs: Input/output error",
         "保存错误：/m/%2 %1.prs：输入/输出错误"},
        {"no new file",
         {SaveStatus::CreateFailed, EROFS, "/media/ro/a.prs", "/media/ro/b.prs"},
         "SAVE ERROR: /media/ro/a.prs: Read-only file system\nNo new file can be made in /media/ro: nothing "
         "was "
         "written.",
         "保存错误：/media/ro/a.prs：只读文件系统\n无法在 /media/ro 中建立新文件：未写入任何内容。"},
        {"no new file at the root",
         {SaveStatus::CreateFailed, EACCES, "/a.prs", ""},
         "SAVE ERROR: /a.prs: Permission denied\nNo new file can be made in /: nothing was written.",
         "保存错误：/a.prs：没有访问权限\n无法在 / 中建立新文件：未写入任何内容。"},
        {"no reason given", {SaveStatus::SyncFailed, 0, "a.prs", ""}, "SAVE ERROR: a.prs", "保存错误：a.prs"},
    };
    // Both sources read the same built-in table and differ only in language.
    const Texts english(LanguageEnglish);
    const Texts chinese(LanguageChineseGB);
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure reported in this pass of the loop.
        SCOPED_TRACE(c.name);
        // The expected texts follow one shape: the prefix, then the path. Some statuses add their
        // own phrase with no reason, for example ReadOnly with EACCES gives "is read-only".
        // Otherwise a non-zero errno adds ": " and its reason, and zero, as in the SyncFailed
        // case, adds nothing. For CreateFailed a second line names the path's directory, which is
        // "/" for "/a.prs".
        EXPECT_EQ(SettingsFileSaver::FailureText(english, c.result), QString::fromUtf8(c.english));
        EXPECT_EQ(SettingsFileSaver::FailureText(chinese, c.result), QString::fromUtf8(c.chinese));
    }
}

// A reason without a text of its own is the system's.
TEST(SaveMessage, AnUncommonReasonIsTheSystemsOwn) {
    // EFBIG has no text of its own in the table.
    const SaveResult result{SaveStatus::WriteFailed, EFBIG, "a.prs", ""};
    // The expected reason is strerror's text, decoded with the local 8-bit codec and placed after
    // the Chinese prefix and the path.
    EXPECT_EQ(SettingsFileSaver::FailureText(Texts(LanguageChineseGB), result),
              QStringLiteral("保存错误：a.prs：") + QString::fromLocal8Bit(std::strerror(EFBIG)));
}

} // namespace
