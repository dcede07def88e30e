/*
 * Tests the current ANSI code page, which SetAnsiCodePage changes for all later conversions, and
 * the UTF-16 to ANSI conversions in both directions, for Windows-1252 and GBK. Lenient conversion
 * writes '?' for a character the page lacks and U+FFFD for a byte it cannot decode. The exact
 * conversion gives no result instead. The fixture resets the shared setting around every test, and
 * the last test runs conversions on four threads at once.
 */
#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every test starts from and returns to the default code page.
class CodePage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetAnsiCodePage("WINDOWS-1252")); }
    // Resets even after a failed test, so a GBK setting cannot leak into the next test.
    void TearDown() override { SetAnsiCodePage("WINDOWS-1252"); }
};

struct Case {
    const char* name;
    std::u16string wide;
    std::string ansi;
};

TEST_F(CodePage, DefaultIsWindows1252) {
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
}

TEST_F(CodePage, Windows1252) {
    const Case cases[] = {
        {"Ascii", u"Main L", "Main L"},
        {"Empty", u"", ""},
        {"LatinSmallEAcute", u"\u00E9", "\xE9"},
        {"EuroSign", u"\u20AC", "\x80"},
        {"MissingCharacterIsQuestionMark", u"a\u4E2Db", "a?b"},
        {"SurrogatePairIsOneQuestionMark", u"x\U0001F600y", "x?y"},
        {"LoneSurrogateIsQuestionMark", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
        {"ZeroCharacterKept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
    }
}

TEST_F(CodePage, Gbk) {
    ASSERT_TRUE(SetAnsiCodePage("GBK"));
    EXPECT_EQ(AnsiCodePage(), "GBK");
    const Case cases[] = {
        {"ChineseIsTwoBytes", u"\u4E2D", "\xD6\xD0"},
        {"MixedText", u"A\u4E2D\u6587", "A\xD6\xD0\xCE\xC4"},
        {"MissingCharacterIsQuestionMark", u"\u0E01\u4E2D", "?\xD6\xD0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
        // Round trip only where nothing was replaced, since '?' cannot give back the original
        // character.
        if (c.ansi.find('?') == std::string::npos) {
            EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
        }
    }
}

TEST_F(CodePage, UnknownCodePageIsRefusedAndTheOldOneKept) {
    EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-CODE-PAGE"));
    // An empty name is refused like an unknown one, and the page stays WINDOWS-1252 for the
    // conversion below.
    EXPECT_FALSE(SetAnsiCodePage(""));
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
    EXPECT_EQ(WideToAnsi(u"\u00E9"), "\xE9");
}

TEST_F(CodePage, AnsiToWideWindows1252) {
    EXPECT_EQ(AnsiToWide("Sub \xE9\x80"), u"Sub \u00E9\u20AC");
    // 0x81 is not defined in Windows-1252.
    EXPECT_EQ(AnsiToWide("a\x81"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(AnsiToWide(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST_F(CodePage, AnsiToWideGbkReplacesBrokenBytes) {
    ASSERT_TRUE(SetAnsiCodePage("GBK"));
    // A lead byte cut off by the end of a fixed-width field.
    EXPECT_EQ(AnsiToWide("A\xD6"), u"A\uFFFD");
    // 0xFF is never a GBK byte; the text after it still converts.
    EXPECT_EQ(AnsiToWide("\xFF\xD6\xD0"), u"\uFFFD\u4E2D");
}

TEST_F(CodePage, ExactConversionGivesNothingRatherThanAQuestionMark) {
    struct Exact {
        const char* page;
        std::u16string wide;
        std::optional<std::string> ansi;
    };
    const Exact cases[] = {
        {"WINDOWS-1252", u"H\u00F6he?", "H\xF6he?"}, {"WINDOWS-1252", u"A\u4F4E", std::nullopt},
        {"WINDOWS-1252", u"\uFFFD", std::nullopt},   {"GBK", u"\u4F4E\u97F3", "\xB5\xCD\xD2\xF4"},
        {"GBK", u"\U0001F3B5", std::nullopt},
    };
    for (const Exact& c : cases) {
        ASSERT_TRUE(SetAnsiCodePage(c.page));
        EXPECT_EQ(WideToAnsiExact(c.wide), c.ansi) << c.page;
    }
    // Returns to Windows-1252 here so the lenient check below runs under that page, not GBK.
    SetAnsiCodePage("WINDOWS-1252");
    EXPECT_EQ(WideToAnsi(u"A\u4F4E"), "A?"); // the lenient form is unchanged
}

TEST_F(CodePage, ConcurrentConversionsDoNotInterfere) {
    std::vector<std::thread> threads;
    // Each thread counts into its own element, so no two threads write the same int, and all are
    // joined before the counts are read.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                if (WideToAnsi(u"Caf\u00E9") != "Caf\xE9" || AnsiToWide("Caf\xE9") != u"Caf\u00E9") {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
