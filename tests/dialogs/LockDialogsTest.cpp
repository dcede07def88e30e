// The lock setup and the unlock dialog on a recording host: passwords, timers, messages and
// disconnects.
#include "CodePageScope.h"
#include "DialogDriver.h"
#include "FakePresetLockHosts.h"
#include "controls/OneShotTimer.h"
#include "dialogs/lock/LockPassword.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "dialogs/lock/TfmLockSetup.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "support/WaitLimit.h"

#include <string_view>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Copies each character of `text` as one raw byte, so the zero bytes inside a length-carrying
// string_view are kept.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Both lock dialogs name their password field "edName", so this one lookup serves the setup and
// the unlock dialog alike.
QLineEdit* EditOf(QWidget& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("edName"));
}

// One conversion expectation: the code page in force, the typed text, and the four bytes
// PasswordFromText must return.
struct PasswordCase {
    const char* codePage;
    QString text;
    std::string_view bytes; // exactly 4
};

// Short passwords are zero-filled; a double-byte character that does not fit whole is left out.
const PasswordCase kPasswords[] = {
    {"WINDOWS-1252", QStringLiteral("9208"), std::string_view("9208", 4)},
    {"WINDOWS-1252", QStringLiteral("AB"), std::string_view("AB\0\0", 4)},
    {"WINDOWS-1252", QStringLiteral("X"), std::string_view("X\0\0\0", 4)},
    {"WINDOWS-1252", QString(), std::string_view("\0\0\0\0", 4)},
    {"GBK", QStringLiteral("低音"), std::string_view("\xB5\xCD\xD2\xF4", 4)},
    {"GBK", QStringLiteral("A低音"), std::string_view("A\xB5\xCD\0", 4)},
};

// Sets each case's code page before converting. For GBK "A低音": A takes byte 1 and 低 bytes 2 and 3;
// 音 would need bytes 4 and 5, so it is dropped and byte 4 is zero.
TEST(LockPassword, IsFourBytesOfTheCodePageZeroFilled) {
    for (const PasswordCase& c : kPasswords) {
        SCOPED_TRACE(c.text.toStdString());
        CodePage page(c.codePage);
        const PasswordBytes bytes = PasswordFromText(c.text);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), Bytes(c.bytes));
    }
}

// Runs with the default setting and with "1234": either way the field opens with the whole text
// selected, focused and echoed as password dots.
TEST(LockSetup, OpensWithTheSettingsPasswordSelectedAndHidden) {
    for (const QString& setting : {LockSettings{}.LockDefaultPassword, QStringLiteral("1234")}) {
        FakePresetLockHost host;
        TfmLockSetup setup(host, LockSettings{setting});
        RunModal(setup, [&] {
            QLineEdit* edit = EditOf(setup);
            EXPECT_EQ(edit->text(), setting);
            EXPECT_EQ(edit->selectedText(), setting);
            EXPECT_EQ(setup.focusWidget(), edit);
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            // Typing over it gives capitals, at most four.
            QTest::keyClicks(edit, QStringLiteral("ab12z"));
            // "ab12z" comes out as "AB12": letters are raised to capitals and the fifth key is
            // refused once four characters are there.
            EXPECT_EQ(edit->text(), QStringLiteral("AB12"));
            // Leaving by btnExit must send nothing and never disconnect, as the checks after the
            // dialog closes confirm.
            ClickButton(setup, QStringLiteral("btnExit"));
        });
        EXPECT_TRUE(host.sent.empty());
        EXPECT_EQ(host.disconnects, 0);
    }
    // The default is the same "9208" that the first row of kPasswords converts.
    EXPECT_EQ(LockSettings{}.LockDefaultPassword, QStringLiteral("9208"));
}

TEST(LockSetup, OkLocksThenDisconnectsOnceTheLockHasGoneOut) {
    FakePresetLockHost host;
    host.linkIdle = false; // the lock still waits in the link's queue
    TfmLockSetup setup(host, LockSettings{});
    const int result = RunModal(setup, [&] {
        QTest::keyClicks(EditOf(setup), QStringLiteral("ab"));
        QTest::keyClick(EditOf(setup), Qt::Key_Return);
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].command.GetAddress(), 7);
        EXPECT_EQ(host.sent[0].command.GetCommand(), cmd::kSetLock);
        // The data is PasswordFromText of the capitalised "AB": two letters, then two zero bytes.
        EXPECT_EQ(host.sent[0].command.GetData(), Bytes(std::string_view("AB\0\0", 4)));
        EXPECT_TRUE(host.sent[0].append);
        EXPECT_EQ(setup.CloseTimer().GetInterval(), 100);
        // While the link has not written it, each tick waits another round.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.linkIdleChecks >= 3; }, kWaitLimitMs));
        EXPECT_EQ(host.disconnects, 0);
        EXPECT_TRUE(setup.isVisible());
        EXPECT_TRUE(setup.CloseTimer().IsEnabled());
        // Once the link is idle, the next tick disconnects and accepts the dialog, which ends
        // RunModal.
        host.linkIdle = true;
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // There is exactly one disconnect and no second send, so the timer stops after acting once.
    EXPECT_EQ(host.disconnects, 1);
    EXPECT_EQ(host.sent.size(), 1u);
}

// Without a link, OK only shows the message: nothing is queued, the close timer is never started,
// and the dialog still closes.
TEST(LockSetup, WithoutALinkSaysSoAndSendsNothing) {
    FakePresetLockHost host;
    host.linkUp = false;
    TfmLockSetup setup(host, LockSettings{});
    RunModal(setup, [&] { ClickButton(setup, QStringLiteral("btnOK")); });
    EXPECT_EQ(host.information, QStringList{QStringLiteral("You Must Connect First !!")});
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(host.disconnects, 0);
    EXPECT_FALSE(setup.CloseTimer().IsEnabled());
    EXPECT_FALSE(setup.isVisible());
}

// Submits `typed` in an open unlock dialog.
void Submit(TfmLockPassWord& dialog, const QString& typed) {
    // Selecting all first makes the typed text replace the "****" placeholder instead of being
    // added to it.
    QLineEdit* edit = EditOf(dialog);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Enter);
}

TEST(Unlock, RightPasswordSendsTheFlagsRequestAndCloses) {
    FakePresetLockHost host;
    TfmLockPassWord dialog(host);
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(EditOf(dialog)->text(), QStringLiteral("****"));
        EXPECT_EQ(EditOf(dialog)->selectedText(), QStringLiteral("****"));
        // "b7" goes out as five bytes: a leading zero byte, then the capitalised password "B7"
        // zero-filled to four.
        Submit(dialog, QStringLiteral("b7"));
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].command.GetCommand(), cmd::kPassSubmit);
        EXPECT_EQ(host.sent[0].command.GetData(), Bytes(std::string_view("\0B7\0\0", 5)));
        EXPECT_TRUE(host.sent[0].append);
        // After a submit the dialog stays in kAwaiting with its check timer running until a result
        // is set.
        EXPECT_EQ(dialog.GetResult(), TfmLockPassWord::kAwaiting);
        EXPECT_TRUE(dialog.CheckTimer().IsEnabled());
        // A result of 1 makes the next check tick send the unappended, empty kPresetFlags request
        // and accept the dialog.
        dialog.SetResult(1);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[1].command.GetCommand(), cmd::kPresetFlags);
    EXPECT_TRUE(host.sent[1].command.GetData().empty());
    EXPECT_FALSE(host.sent[1].append);
    EXPECT_EQ(host.disconnects, 0);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(Unlock, WrongPasswordSaysSoAndLetsTheUserTryAgain) {
    FakePresetLockHost host;
    TfmLockPassWord dialog(host);
    RunModal(dialog, [&] {
        Submit(dialog, QStringLiteral("1111"));
        // Calling tmCheckTimer directly after a result of 0 handles the refusal at once instead of
        // waiting for the timer.
        dialog.SetResult(0);
        dialog.tmCheckTimer();
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("Password Error!!")});
        EXPECT_EQ(EditOf(dialog)->text(), QStringLiteral("****"));
        EXPECT_EQ(EditOf(dialog)->selectedText(), QStringLiteral("****"));
        EXPECT_FALSE(dialog.CheckTimer().IsEnabled());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(host.disconnects, 0);
        // Another try submits again and starts a new count.
        Submit(dialog, QStringLiteral("2222"));
        // Each new submit restarts the tick count at zero and goes back to kAwaiting.
        EXPECT_EQ(dialog.GetCheckCount(), 0);
        EXPECT_EQ(dialog.GetResult(), TfmLockPassWord::kAwaiting);
        dialog.SetResult(1);
    });
    // Three sends: the two submits and the flags request that follows the accepted second try.
    ASSERT_EQ(host.sent.size(), 3u);
    // "\000" is an octal escape for one zero byte, so the data is a zero byte followed by "2222".
    EXPECT_EQ(host.sent[1].command.GetData(), Bytes(std::string_view("\0002222", 5)));
    EXPECT_EQ(host.sent[2].command.GetCommand(), cmd::kPresetFlags);
}

// The message window takes the keyboard; after it the unlock box has it back, in the password
// box, so the next try is typed at once.
TEST(Unlock, AfterAWrongPasswordTheBoxHasTheKeyboard) {
    // The message hook shows a real child window that takes activation. This proves the unlock
    // dialog wins activation and focus back after the message.
    FakePresetLockHost host;
    TfmLockPassWord dialog(host);
    QDialog message(&dialog);
    host.onMessage = [&] {
        message.show();
        message.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&message, kWaitLimitMs));
        message.hide();
    };
    RunModal(dialog, [&] {
        Submit(dialog, QStringLiteral("1111"));
        dialog.SetResult(0);
        dialog.tmCheckTimer();
        ASSERT_EQ(host.messages, QStringList{QStringLiteral("Password Error!!")});
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog, kWaitLimitMs));
        EXPECT_EQ(dialog.focusWidget(), EditOf(dialog));
        EXPECT_EQ(EditOf(dialog)->selectedText(), QStringLiteral("****"));
        dialog.reject();
    });
}

// Ticks 1 to 30 only keep the check timer running. The 31st, at the end of the lambda, shows the
// timeout message, disconnects and rejects.
TEST(Unlock, NoVerdictWithinThirtyTicksTimesOutAndDisconnects) {
    FakePresetLockHost host;
    TfmLockPassWord dialog(host);
    const int result = RunModal(dialog, [&] {
        Submit(dialog, QStringLiteral("1111"));
        // The timer is switched off so that only the explicit calls count ticks; each call must
        // turn it back on.
        dialog.CheckTimer().SetEnabled(false); // the ticks are driven here, not waited for
        for (int tick = 1; tick <= 30; ++tick) {
            dialog.tmCheckTimer();
            ASSERT_TRUE(dialog.CheckTimer().IsEnabled()) << tick;
        }
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_EQ(host.disconnects, 0);
        dialog.tmCheckTimer();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Check Time Out!")});
    EXPECT_EQ(host.disconnects, 1);
    EXPECT_FALSE(dialog.CheckTimer().IsEnabled());
    // Only the submit went out: a timeout sends nothing more.
    EXPECT_EQ(host.sent.size(), 1u);
}

// A result of 7 is neither 1 nor 0. Both timers stop, no message is shown, and the dialog stays
// open until Cancel, which still disconnects.
TEST(Unlock, AnUnknownVerdictEndsTheCheckQuietly) {
    FakePresetLockHost host;
    TfmLockPassWord dialog(host);
    RunModal(dialog, [&] {
        Submit(dialog, QStringLiteral("1111"));
        dialog.SetResult(7);
        dialog.tmCheckTimer();
        EXPECT_FALSE(dialog.CheckTimer().IsEnabled());
        EXPECT_FALSE(dialog.CmdTimer().IsEnabled());
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_TRUE(dialog.isVisible());
        ClickButton(dialog, QStringLiteral("bnCancel"));
    });
    EXPECT_EQ(host.disconnects, 1);
}

// Every exit other than a right verdict must reject the dialog, disconnect once and stop both
// timers.
TEST(Unlock, EveryOtherWayOutDisconnects) {
    const std::vector<std::pair<const char*, std::function<void(TfmLockPassWord&)>>> ways = {
        {"Cancel", [](TfmLockPassWord& d) { ClickButton(d, QStringLiteral("bnCancel")); }},
        {"Escape", [](TfmLockPassWord& d) { QTest::keyClick(EditOf(d), Qt::Key_Escape); }},
        {"close box", [](TfmLockPassWord& d) { d.close(); }},
        // While a verdict is awaited, too: the check stops with it.
        {"Cancel while checking",
         [](TfmLockPassWord& d) {
             Submit(d, QStringLiteral("1111"));
             ClickButton(d, QStringLiteral("bnCancel"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        FakePresetLockHost host;
        TfmLockPassWord dialog(host);
        // Each way gets a fresh host and dialog, so the disconnect count belongs to that way
        // alone.
        const int result = RunModal(dialog, [&] { way.second(dialog); });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(host.disconnects, 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.CheckTimer().IsEnabled());
        EXPECT_FALSE(dialog.CmdTimer().IsEnabled());
    }
}

struct LockTextCase {
    const char* control; // empty: the caption
    const char* english;
    const char* chinese;
};

// Texts are applied by Show, so each pass shows a dialog, reads its controls, then hides it.
TEST(LockDialogs, TakeTheirTextsFromTheLanguageTableWhenShown) {
    const LockTextCase setupTexts[] = {
        {"", "Lock Setting", "操作锁设定"},
        {"lblLockPassword", "Lock Password", "密码设定"},
        {"btnOK", "OK", "确定"},
        {"btnExit", "Cancel", "取消"},
    };
    const LockTextCase unlockTexts[] = {
        {"", "UnLock Setting", "操作锁设定"},
        {"lblLockPassword", "UnLock Password", "解锁密码"},
        {"btnOK", "OK", "确定"},
        {"bnCancel", "Cancel", "取消"},
    };
    // Each language gets its own host and dialogs, so nothing shown in English carries into the
    // Chinese pass.
    for (const bool chinese : {false, true}) {
        FakePresetLockHost host;
        host.language = chinese ? QStringLiteral("ChineseGB") : QStringLiteral("English");
        TfmLockSetup setup(host, LockSettings{});
        TfmLockPassWord unlock(host);
        // Before Show the unlock caption is "UnLock"; after Show the language table turns it into
        // "UnLock Setting" or its Chinese text.
        EXPECT_EQ(unlock.windowTitle(), QStringLiteral("UnLock"));
        const auto check = [&](DialogWindow& dialog, const auto& texts) {
            dialog.Show();
            // The text starts as the caption and is replaced by the text of a label, or else a
            // push button, of the given name when one is found.
            for (const LockTextCase& t : texts) {
                SCOPED_TRACE(dialog.objectName().toStdString() + "." + t.control);
                QString text = dialog.windowTitle();
                if (auto* label = dialog.findChild<QLabel*>(QLatin1StringView(t.control))) {
                    text = label->text();
                } else if (auto* button = dialog.findChild<QPushButton*>(QLatin1StringView(t.control))) {
                    text = button->text();
                }
                EXPECT_EQ(text, QString::fromUtf8(chinese ? t.chinese : t.english));
            }
            dialog.hide();
        };
        check(setup, setupTexts);
        check(unlock, unlockTexts);
    }
}

} // namespace
