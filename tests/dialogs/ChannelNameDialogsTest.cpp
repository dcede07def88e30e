#include "CodePageScope.h"
#include "DialogDriver.h"
#include "FakeChannelHosts.h"
#include "dialogs/channels/ChannelNameText.h"
#include "dialogs/channels/TfmChNameList.h"
#include "dialogs/channels/TfmChannelName.h"
#include "lang/LanguageTables.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Renames = std::vector<FakeChannelHost::Rename>;

ChannelNameBytes NameBytes(std::string_view text) {
    ChannelNameBytes name{};
    for (size_t i = 0; i < text.size() && i < name.size(); ++i) {
        name[i] = static_cast<uint8_t>(text[i]);
    }
    return name;
}

struct ChannelNameCase {
    const char* codePage;
    QString typed;
    std::string_view sent; // up to 8 bytes, padded with zero bytes on the wire
    QString shown;         // what the box shows afterwards
};

// "低" is B5 CD and "音" D2 F4 in GBK: a double-byte character is sent whole or not at all.
const ChannelNameCase kNames[] = {
    {"WINDOWS-1252", QStringLiteral("Bass"), "Bass", QStringLiteral("Bass")},
    {"WINDOWS-1252", QStringLiteral("Subwoofer L"), "Subwoofe", QStringLiteral("Subwoofe")},
    {"WINDOWS-1252", QString(), "", QString()},
    {"WINDOWS-1252", QStringLiteral("%s%n 100%"), "%s%n 100", QStringLiteral("%s%n 100")},
    {"WINDOWS-1252", QStringLiteral("Höhe"), "H\xF6he", QStringLiteral("Höhe")},
    {"GBK", QStringLiteral("低音低音"), "\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4", QStringLiteral("低音低音")},
    {"GBK", QStringLiteral("ABC低音"), "ABC\xB5\xCD\xD2\xF4", QStringLiteral("ABC低音")},
    {"GBK", QStringLiteral("ABCDEF中"), "ABCDEF\xD6\xD0", QStringLiteral("ABCDEF中")},
    {"GBK", QStringLiteral("左L"), "\xD7\xF3L", QStringLiteral("左L")},
};

TEST(ChannelNameBox, OkSendsTheNameAsEightBytesInTheInterfacesCodePage) {
    for (const ChannelNameCase& c : kNames) {
        CodePage page(c.codePage);
        FakeChannelHost host;
        host.names[4] = NameBytes("Old");
        TfmChannelName box(host);
        box.SetChannel(4);
        auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
        edit->setText(c.typed);
        const int result = RunModal(box, [&] { ClickButton(box, QStringLiteral("btnOK")); });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(host.renamed, (Renames{{4, NameBytes(c.sent)}})) << c.typed.toStdString();
        // The box holds at most 8 characters, as typing would.
        EXPECT_EQ(edit->text(), c.shown.left(8)) << c.typed.toStdString();
    }
}

TEST(ChannelNameBox, ShowsTheChannelAndOpensReadyToTypeOver) {
    FakeChannelHost host;
    TfmChannelName box(host);
    struct Label {
        int ch;
        const char* text;
    };
    for (const Label& l : {Label{0, "InA :"}, Label{1, "InB :"}, Label{2, "Out1 :"}, Label{7, "Out6 :"}}) {
        box.SetChannel(l.ch);
        EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lbChannel"))->text(), QLatin1StringView(l.text));
    }
    // The stored name's trailing blanks and carriage returns are not shown.
    host.names[1] = NameBytes("Kick  \r\r");
    box.SetChannel(1);
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
    RunModal(box, [&] {
        EXPECT_EQ(edit->text(), QStringLiteral("Kick"));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("Kick"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("SID_CH_NAME"));
        // Typed over, and Enter (either key) confirms.
        QTest::keyClicks(edit, QStringLiteral("Snare"));
        QTest::keyClick(edit, Qt::Key_Enter);
    });
    EXPECT_EQ(host.renamed, (Renames{{1, NameBytes("Snare")}}));
}

TEST(ChannelNameBox, EachOpeningPutsTheKeyboardInTheNameBox) {
    // The window's focus widget is where its keys go while it is the active window.
    FakeChannelHost host;
    host.names[5] = NameBytes("Mid");
    TfmChannelName box(host);
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("btnOK"));
    const auto keyboard = [&box]() -> QWidget* {
        return box.focusWidget() != nullptr ? box.focusWidget() : &box;
    };
    // The first time the keyboard goes from the box to OK by Tab, and Space closes the window there.
    box.SetChannel(2);
    EXPECT_EQ(RunModal(box,
                       [&] {
                           EXPECT_EQ(box.focusWidget(), edit);
                           QTest::keyClick(keyboard(), Qt::Key_Tab);
                           EXPECT_EQ(box.focusWidget(), ok);
                           QTest::keyClick(ok, Qt::Key_Space);
                       }),
              QDialog::Accepted);
    EXPECT_TRUE(host.renamed.empty());
    // Opened again, what is typed goes into the box, not to the button that closed it.
    box.SetChannel(5);
    RunModal(box, [&] {
        EXPECT_EQ(box.focusWidget(), edit);
        QTest::keyClicks(keyboard(), QStringLiteral("Kick"));
        QTest::keyClick(keyboard(), Qt::Key_Return);
    });
    EXPECT_EQ(host.renamed, (Renames{{5, NameBytes("Kick")}}));
}

TEST(ChannelNameBox, OpensOnTheStoredBytesAndOkWithoutAnEditSendsNothing) {
    struct Case {
        const char* codePage;
        std::string_view stored;
        QString shown;
    };
    // The last one has bytes Windows-1252 does not define: shown as U+FFFD, still never sent back.
    const Case cases[] = {{"WINDOWS-1252", "Kick", QStringLiteral("Kick")},
                          {"GBK", "\xB5\xCD\xD2\xF4", QStringLiteral("低音")},
                          {"WINDOWS-1252", "\xB5\xCD\xD2\xF4", QStringLiteral("µÍÒô")},
                          {"WINDOWS-1252", "\x81\x40", QStringLiteral("\uFFFD@")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        CodePage page(c.codePage);
        FakeChannelHost host;
        host.names[2] = NameBytes(c.stored);
        TfmChannelName box(host);
        box.SetChannel(2);
        auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
        EXPECT_EQ(RunModal(box,
                           [&] {
                               EXPECT_EQ(edit->text(), c.shown);
                               QTest::keyClick(edit, Qt::Key_Return);
                           }),
                  QDialog::Accepted);
        EXPECT_TRUE(host.renamed.empty());
        // Typed again to the very same bytes: still nothing to send.
        RunModal(box, [&] {
            edit->setText(QStringLiteral("x"));
            edit->setText(c.shown);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_TRUE(host.renamed.empty());
    }
}

TEST(ChannelNameBox, RefusesACharacterTheCodePageCannotKeep) {
    FakeChannelHost host;
    host.names[2] = NameBytes("Out");
    TfmChannelName box(host);
    box.SetChannel(2);
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
    auto* message = box.findChild<QLabel*>(QStringLiteral("lbNameRefused"));
    RunModal(box, [&] {
        EXPECT_FALSE(message->isVisible());
        edit->setText(QStringLiteral("Hi 低音"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(box.isVisible());
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), QStringLiteral("SID_NAME_CHAR_REFUSED").arg(QStringLiteral("低")));
        EXPECT_EQ(edit->selectedText(), QStringLiteral("低"));
        // Typing on hides the message; a text the code page holds then goes out.
        QTest::keyClicks(edit, QStringLiteral("A"));
        EXPECT_FALSE(message->isVisible());
        edit->setText(QStringLiteral("Hi"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(host.renamed, (Renames{{2, NameBytes("Hi")}}));
}

// The channel host with the real texts of one language, for the messages whose numbers matter.
struct TextsChannelHost : FakeChannelHost {
    QString language;
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, language);
    }
};

struct RefusalCase {
    const char* language;
    const char* codePage;
    QString typed;
    int at;           // where the selection starts
    QString selected; // what cannot be kept: a character, or all from the first that does not fit
    QString message;
};

// A name the box refuses says the true reason in the interface's language: too long when every
// character can be written (a double-byte character that would end the field half-way included),
// the character itself only when the code page lacks it, whatever the length.
const RefusalCase kChannelRefusals[] = {
    {"English", "WINDOWS-1252", QStringLiteral("Hi 低音"), 3, QStringLiteral("低"),
     QStringLiteral("“低” cannot be kept in a name in this language's character set. Nothing was sent.")},
    {"ChineseGB", "GBK", QStringLiteral("低音低音低"), 4, QStringLiteral("低"),
     QStringLiteral("名称太长：占用 10 个字节，此栏最多容纳 8 个字节（每个汉字占 2 个字节）。名称未发送。")},
    {"ChineseGB", "GBK", QStringLiteral("ABCDEFG中"), 7, QStringLiteral("中"),
     QStringLiteral("名称太长：占用 9 个字节，此栏最多容纳 8 个字节（每个汉字占 2 个字节）。名称未发送。")},
    {"ChineseGB", "GBK", QStringLiteral("A低音低音"), 4, QStringLiteral("音"),
     QStringLiteral("名称太长：占用 9 个字节，此栏最多容纳 8 个字节（每个汉字占 2 个字节）。名称未发送。")},
    {"ChineseGB", "GBK", QStringLiteral("左右ß低音低音"), 2, QStringLiteral("ß"),
     QStringLiteral("当前语言的字符集不能在名称中保存“ß”，名称未发送。")},
};

TEST(ChannelNameBox, RefusesWhatTheFieldCannotKeepAndSaysWhy) {
    for (const RefusalCase& c : kChannelRefusals) {
        SCOPED_TRACE(c.typed.toStdString());
        CodePage page(c.codePage);
        TextsChannelHost host;
        host.language = QString::fromLatin1(c.language);
        host.names[0] = NameBytes("InA");
        TfmChannelName box(host);
        box.SetChannel(0);
        auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
        auto* message = box.findChild<QLabel*>(QStringLiteral("lbNameRefused"));
        RunModal(box, [&] {
            // Over the selected old name, as an input method commits it: the box takes the whole
            // name, however long.
            edit->selectAll();
            edit->insert(c.typed);
            EXPECT_EQ(edit->text(), c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_TRUE(box.isVisible());
            EXPECT_TRUE(message->isVisible());
            EXPECT_EQ(message->text(), c.message);
            EXPECT_EQ(edit->selectionStart(), c.at);
            EXPECT_EQ(edit->selectedText(), c.selected);
            ClickButton(box, QStringLiteral("bnCancel"));
        });
        EXPECT_TRUE(host.renamed.empty());
    }
}

TEST(ChannelNameBox, CancelRenamesNothing) {
    FakeChannelHost host;
    TfmChannelName box(host);
    box.SetChannel(3);
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edName"));
    EXPECT_EQ(RunModal(box,
                       [&] {
                           QTest::keyClicks(edit, QStringLiteral("Top"));
                           ClickButton(box, QStringLiteral("bnCancel"));
                       }),
              QDialog::Rejected);
    EXPECT_TRUE(host.renamed.empty());
}

struct ListFixture {
    FakeChannelHost host;
    TfmChNameList list{host};
    ListFixture() {
        host.names[0] = NameBytes("Left");
        host.names[4] = NameBytes("Mid High"); // all 8 bytes, no terminator
        host.names[7] = NameBytes("Sub");
    }
    QLineEdit* Box(int ch) { return list.NameBox(ch); }
};

TEST(ChannelNameList, ShowsTheStoredNamesAnewEachTime) {
    ListFixture f;
    RunModal(f.list, [&] {
        EXPECT_EQ(f.Box(0)->text(), QStringLiteral("Left"));
        EXPECT_EQ(f.Box(4)->text(), QStringLiteral("Mid High"));
        EXPECT_EQ(f.Box(1)->text(), QString());
        EXPECT_EQ(f.Box(4)->objectName(), QStringLiteral("edMatrixChNameOut3"));
        f.Box(0)->setText(QStringLiteral("typed"));
        ClickButton(f.list, QStringLiteral("btnCancel"));
    });
    EXPECT_TRUE(f.host.renamed.empty());
    f.host.names[7] = NameBytes("LFE");
    RunModal(f.list, [&] {
        EXPECT_EQ(f.Box(0)->text(), QStringLiteral("Left")); // the cancelled typing is gone
        EXPECT_EQ(f.Box(7)->text(), QStringLiteral("LFE"));
        ClickButton(f.list, QStringLiteral("btnCancel"));
    });
}

// Every opening, the first one too, puts the keyboard in the InA box with its name selected, so
// typing replaces the name instead of adding to it.
TEST(ChannelNameList, OpensReadyToTypeOverTheFirstName) {
    ListFixture f;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        RunModal(f.list, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f.list, kWaitLimitMs));
            EXPECT_EQ(QApplication::focusWidget(), f.Box(0));
            EXPECT_EQ(f.Box(0)->selectedText(), QStringLiteral("Left"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Vox"));
            EXPECT_EQ(f.Box(0)->text(), QStringLiteral("Vox"));
            ClickButton(f.list, QStringLiteral("btnCancel"));
        });
    }
}

TEST(ChannelNameList, OkSendsOnlyTheChangedNames) {
    struct Edit {
        int ch;
        QString text;
    };
    struct Case {
        std::vector<Edit> edits;
        Renames expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{{4, QStringLiteral("Horn")}}, {{4, NameBytes("Horn")}}},
        // Emptied: eight zero bytes.
        {{{0, QString()}, {7, QStringLiteral("Sub")}}, {{0, NameBytes("")}}},
        // Typed differently but the same bytes once cut: not sent.
        {{{4, QStringLiteral("Mid High")}, {2, QStringLiteral("Fill")}}, {{2, NameBytes("Fill")}}},
        {{{1, QStringLiteral("Right")}, {6, QStringLiteral("Delay")}},
         {{1, NameBytes("Right")}, {6, NameBytes("Delay")}}},
        // The list's last row, Out6.
        {{{7, QStringLiteral("LFE")}}, {{7, NameBytes("LFE")}}},
    };
    for (const Case& c : cases) {
        ListFixture f;
        RunModal(f.list, [&] {
            for (const Edit& e : c.edits) {
                f.Box(e.ch)->setText(e.text);
            }
            ClickButton(f.list, QStringLiteral("btnOK"));
        });
        EXPECT_EQ(f.host.renamed, c.expected) << c.edits.size();
        EXPECT_FALSE(f.list.isVisible());
    }
}

TEST(ChannelNameList, ANameTheCodePageCannotShowSurvivesOk) {
    // Bytes read while the interface was Chinese, shown in the Western code page: left alone,
    // they stay as the processor has them.
    ListFixture f;
    f.host.names[3] = NameBytes("\x81\x40\x81\x40");
    RunModal(f.list, [&] {
        f.Box(5)->setText(QStringLiteral("Rear"));
        ClickButton(f.list, QStringLiteral("btnOK"));
    });
    EXPECT_EQ(f.host.renamed, (Renames{{5, NameBytes("Rear")}}));
}

TEST(ChannelNameList, ARefusedCharacterHoldsBackEveryName) {
    ListFixture f;
    auto* message = f.list.findChild<QLabel*>(QStringLiteral("lbNameRefused"));
    RunModal(f.list, [&] {
        f.Box(1)->setText(QStringLiteral("Right"));
        f.Box(5)->setText(QStringLiteral("€ 低"));
        ClickButton(f.list, QStringLiteral("btnOK"));
        EXPECT_TRUE(f.list.isVisible());
        EXPECT_EQ(message->text(), QStringLiteral("SID_NAME_CHAR_REFUSED").arg(QStringLiteral("低")));
        EXPECT_EQ(f.Box(5)->selectedText(), QStringLiteral("低"));
        EXPECT_TRUE(f.host.renamed.empty());
        ClickButton(f.list, QStringLiteral("btnCancel"));
    });
    EXPECT_TRUE(f.host.renamed.empty());
    // Unchanged, a name whose bytes the code page cannot show is never checked nor sent.
    f.host.names[3] = NameBytes("\x81\x40");
    RunModal(f.list, [&] {
        EXPECT_FALSE(message->isVisible());
        ClickButton(f.list, QStringLiteral("btnOK"));
    });
    EXPECT_TRUE(f.host.renamed.empty());
}

// A name too long in one box holds back the names of the others too, and says so.
TEST(ChannelNameList, ATooLongNameHoldsBackEveryName) {
    CodePage page("GBK");
    TextsChannelHost host;
    host.language = QStringLiteral("ChineseGB");
    TfmChNameList list(host);
    auto* message = list.findChild<QLabel*>(QStringLiteral("lbNameRefused"));
    RunModal(list, [&] {
        list.NameBox(1)->setText(QStringLiteral("右"));
        list.NameBox(4)->setText(QStringLiteral("中音左中音"));
        ClickButton(list, QStringLiteral("btnOK"));
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(
            message->text(),
            QStringLiteral(
                "名称太长：占用 10 个字节，此栏最多容纳 8 个字节（每个汉字占 2 个字节）。名称未发送。"));
        EXPECT_EQ(list.NameBox(4)->selectedText(), QStringLiteral("音"));
        ClickButton(list, QStringLiteral("btnCancel"));
    });
    EXPECT_TRUE(host.renamed.empty());
}

TEST(ChannelNameText, CutsAtACharacterBoundary) {
    CodePage page("GBK");
    // Seven single bytes and a double-byte character: the character does not fit and is left out.
    EXPECT_EQ(ChannelNameFromText(QStringLiteral("ABCDEFG低")), "ABCDEFG");
    EXPECT_EQ(ChannelNameFromText(QStringLiteral("低音低音低")), "\xB5\xCD\xD2\xF4\xB5\xCD\xD2\xF4");
    EXPECT_EQ(PadChannelName("AB"), NameBytes("AB"));
    EXPECT_EQ(StoredChannelName(NameBytes("12345678")), "12345678");
}

} // namespace
