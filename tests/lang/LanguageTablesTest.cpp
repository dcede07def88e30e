/*
 * Checks the built-in English and Simplified Chinese text tables and how texts are found in them.
 * Shape walks a table's lines to count comment lines and key/text pairs and to collect the keys,
 * and the first test holds both tables to the same counts and key order. The parameterised cases
 * look keys up in each language with their exact blanks. Later tests pin down how LookUp scans raw
 * lines, how table text is split into lines and what an unreadable table gives.
 */
#include "lang/LanguageTables.h"

#include <ostream>
#include <string>

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The first line of each table. A failed lookup returns the table's first line, so this also
// serves as the expected text of the failing cases.
const QString MenuLine = QStringLiteral("//---------------------- Menu ------------------------");

struct TableShape {
    int comments = 0;
    int pairs = 0;
    QStringList keys; // in table order, repeats kept
    bool wellFormed = true;
};

// Walks a table the way its format defines it: comment lines, key lines each followed by a text
// line, and one final empty line.
TableShape Shape(const QStringList& lines) {
    TableShape shape;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("//"))) {
            ++shape.comments;
            ++i;
        } else if (line.isEmpty()) {
            // An empty line is allowed only as the last line. One anywhere else marks the table
            // malformed, though the walk goes on counting.
            shape.wellFormed = shape.wellFormed && i == lines.size() - 1;
            ++i;
        } else if (line.startsWith(QLatin1String("SID_")) && i + 1 < lines.size()) {
            shape.keys << line;
            ++shape.pairs;
            i += 2;
        } else {
            shape.wellFormed = false;
            ++i;
        }
    }
    return shape;
}

TEST(LanguageTables, BothTablesHaveTheirFullShape) {
    const LanguageTables& tables = LanguageTables::Builtin();
    for (const QStringList* lines : {&tables.English(), &tables.Simplified()}) {
        // The base tables (308 lines) and the editor's own texts before the final empty line.
        ASSERT_EQ(lines->size(), 357);
        EXPECT_EQ(lines->front(), MenuLine);
        EXPECT_EQ(lines->back(), QString());
        const TableShape shape = Shape(*lines);
        EXPECT_TRUE(shape.wellFormed);
        EXPECT_EQ(shape.comments, 34);
        EXPECT_EQ(shape.pairs, 161);
        const QSet<QString> distinct(shape.keys.begin(), shape.keys.end());
        // There are 161 pairs but only 159 distinct keys, because SID_EXIT and SID_NUMBER each
        // appear twice.
        EXPECT_EQ(distinct.size(), 159);
        EXPECT_EQ(shape.keys.count(QStringLiteral("SID_EXIT")), 2);
        EXPECT_EQ(shape.keys.count(QStringLiteral("SID_NUMBER")), 2);
    }
    // The second occurrences are never found, but the tables keep them with their blanks.
    struct Second {
        const char* key;
        const char* english;
        const char* simplified;
    };
    const Second seconds[] = {{"SID_EXIT", "Information", "讯息"}, {"SID_NUMBER", "  Number", "     代码"}};
    for (const Second& s : seconds) {
        const QString key = QString::fromLatin1(s.key);
        // Searching from just past the first match finds the second occurrence. indexOf gives -1
        // when there is none, which the assertions reject; the line after the key is its text.
        const qsizetype en = tables.English().indexOf(key, tables.English().indexOf(key) + 1);
        const qsizetype zh = tables.Simplified().indexOf(key, tables.Simplified().indexOf(key) + 1);
        ASSERT_GT(en, 0);
        ASSERT_GT(zh, 0);
        EXPECT_EQ(tables.English().at(en + 1), QString::fromUtf8(s.english));
        EXPECT_EQ(tables.Simplified().at(zh + 1), QString::fromUtf8(s.simplified));
    }
    const TableShape english = Shape(tables.English());
    const TableShape simplified = Shape(tables.Simplified());
    // Both tables list the same keys in the same order, repeats included.
    EXPECT_EQ(english.keys, simplified.keys);
}

struct LookupCase {
    const char* name;
    const char* key;
    const char* english;
    const char* simplified;
};

// Texts are written out with their exact blanks; the generator must not trim or squeeze them.
const LookupCase LookupCases[] = {
    {"File", "SID_FILE", "File", "文件"},
    {"LowerCaseKey", "sid_file", "File", "文件"},
    {"MixedCaseKey", "Sid_Exit", "Exit", "取消"},
    {"ExitFirstOccurrence", "SID_EXIT", "Exit", "取消"},
    {"NumberFirstOccurrence", "SID_NUMBER", "Number :", "ID 位址:"},
    {"LanguageSwapped", "SID_LANGUAGE", "语言", "Language"},
    {"Connect", "SID_CONNECT", "Connect", "连接机器"},
    {"Offline", "SID_OFFLINE", "OffLine", "未连机"},
    {"LeadingBlank", "SID_INPUT_ID", " Input ID Number", " 输入 ID"},
    {"LeadingBlankInner", "SID_IP_ADDRESS", " Input IP Address", " 输入 IP 位址"},
    {"FourLeadingBlanks", "SID_NAME", "    Name", "    名称"},
    {"Symbols", "SID_PARAM_KEY", "Frequency  ( ← / → )      Q(＋/－)     Gain (  ↑ / ↓  )",
     "频率 ( ← / → )     频宽(＋/－)     增益 (  ↑ / ↓  )"},
    {"BlankRuns", "SID_EQ_PARAM_TITLE",
     " PEQ       Frequency              Q                    Gain                 Type                Bypass",
     " 均衡        頻率                  Q值                 增益                 類型                 旁路"},
    {"Ellipsis", "SID_UPLOAD_PRESET", "Upload preset now , please wait...", "上传预设中 , 请稍候..."},
    {"FullWidthPunctuation", "SID_NO_DEVICE", "No Device found.", "未发现USB硬件，确认进入演示模式。"},
    {"LinkLostInFile", "SID_INFO_LOST_IN_FILE",
     "The link was lost part-way through the preset file: the processor holds only part of it.",
     "传送预设档案途中连线中断：机器只收到档案的一部分。"},
    {"LastText", "SID_FACTORY_DEFAULT", "Are you Sure to Return Factory Default?", "确定要恢复机器出厂设置?"},
    {"OwnText", "SID_NAME_CHAR_REFUSED",
     "“%1” cannot be kept in a name in this language's character set. Nothing was sent.",
     "当前语言的字符集不能在名称中保存“%1”，名称未发送。"},
    {"OwnTextTooLong", "SID_NAME_TOO_LONG",
     "The name is too long: it takes %1 bytes, and this field holds %2. Nothing was sent.",
     "名称太长：占用 %1 个字节，此栏最多容纳 %2 个字节（每个汉字占 2 个字节）。名称未发送。"},
    // Failed lookups: a key in no table, the empty key (only the last line equals it), a comment
    // with a blank too many.
    {"UnknownKey", "SID_NOT_THERE", "//---------------------- Menu ------------------------",
     "//---------------------- Menu ------------------------"},
    {"EmptyKey", "", "//---------------------- Menu ------------------------",
     "//---------------------- Menu ------------------------"},
    {"TrailingBlankKey", "SID_FILE ", "//---------------------- Menu ------------------------",
     "//---------------------- Menu ------------------------"},
};

// Keeps discovered test names stable (the default prints the case's bytes, pointers included).
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.key << '"';
}

class LanguageLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(LanguageLookup, FindsTheTextOfTheKeyInEachLanguage) {
    const LookupCase& c = GetParam();
    const LanguageTables& tables = LanguageTables::Builtin();
    const QString key = QString::fromUtf8(c.key);
    // Keys match whatever their case, as with sid_file and Sid_Exit, but a key with a trailing
    // blank does not match. A repeated key yields its first text.
    EXPECT_EQ(tables.GetLangText(key, LanguageEnglish), QString::fromUtf8(c.english));
    EXPECT_EQ(tables.GetLangText(key, LanguageChineseGB), QString::fromUtf8(c.simplified));
    // No table exists for traditional Chinese; it reads the English one.
    EXPECT_EQ(tables.GetLangText(key, LanguageChineseBig5), QString::fromUtf8(c.english));
}

INSTANTIATE_TEST_SUITE_P(Keys, LanguageLookup, testing::ValuesIn(LookupCases),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             // Each case is named by its name field, so these names must be unique
                             // and usable as test names.
                             return std::string(info.param.name);
                         });

TEST(LanguageTables, LanguageNameIsMatchedExactly) {
    const LanguageTables& tables = LanguageTables::Builtin();
    // The language name is matched case-sensitively, so chinesegb misses and falls back to
    // English, as an unknown name does. Lines returns references, so comparing addresses shows
    // which table was chosen.
    EXPECT_EQ(tables.GetLangText(u"SID_FILE", u"chinesegb"), QStringLiteral("File"));
    EXPECT_EQ(&tables.Lines(u"ChineseGB"), &tables.Simplified());
    EXPECT_EQ(&tables.Lines(u"Klingon"), &tables.English());
}

TEST(LanguageTables, LookUpTakesFirstMatchOverLinesOfEveryKind) {
    const QStringList lines = {"//head",    "SID_A", "first",  "SID_B",
                               "  b text ", "sid_a", "second", "SID_LAST"};
    // Matching ignores case and returns the line after the first line that matches, of whatever
    // kind.
    EXPECT_EQ(LanguageTables::LookUp(lines, u"SID_A"), QStringLiteral("first"));
    EXPECT_EQ(LanguageTables::LookUp(lines, u"sid_A"), QStringLiteral("first"));
    EXPECT_EQ(LanguageTables::LookUp(lines, u"SID_B"), QStringLiteral("  b text "));
    // A text or comment line matches like any other line.
    EXPECT_EQ(LanguageTables::LookUp(lines, u"FIRST"), QStringLiteral("SID_B"));
    EXPECT_EQ(LanguageTables::LookUp(lines, u"//HEAD"), QStringLiteral("SID_A"));
    // The last line has nothing after it: treated as no match.
    EXPECT_EQ(LanguageTables::LookUp(lines, u"SID_LAST"), QStringLiteral("//head"));
    // A key that matches nothing gets the first line, here //head.
    EXPECT_EQ(LanguageTables::LookUp(lines, u"missing"), QStringLiteral("//head"));
    // With no lines at all there is no first line to fall back on, and the result is an empty
    // string.
    EXPECT_EQ(LanguageTables::LookUp({}, u"SID_A"), QString());
}

TEST(LanguageTables, SplitTableTextKeepsBlanksAndTheFinalEmptyLine) {
    struct Case {
        QByteArray text;
        QStringList lines;
    };
    // Both \n and \r\n end a line, and blanks inside lines stay. A text ending in a blank line
    // gives one final empty line, not two. Multi-byte UTF-8 comes back as its characters, and
    // empty text gives no lines.
    const Case cases[] = {
        {"//c\nSID_A\n  a  \n\n", {"//c", "SID_A", "  a  ", ""}},
        {"//c\r\nSID_A\r\n a\r\n\r\n", {"//c", "SID_A", " a", ""}},
        {"SID_A\n\xe6\x96\x87\xe4\xbb\xb6", {"SID_A", QStringLiteral("文件")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageTables::SplitTableText(c.text), c.lines) << c.text.toStdString();
    }
}

TEST(LanguageTables, UnreadableTableIsEmpty) {
    // A path that names no resource yields an empty list rather than an error.
    EXPECT_TRUE(LanguageTables::LoadTable(QStringLiteral(":/lang/no-such-table.txt")).isEmpty());
}

} // namespace
