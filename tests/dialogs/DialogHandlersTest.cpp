/*
 * Tests for the confirmation and message dialogs. Each test builds a FakeDialogHost, builds a
 * dialog on it, and drives it with RunModal and ClickButton. It then checks the result code, the
 * calls the host recorded and which windows are still visible. The same dialog object is sometimes
 * shown twice, so these tests also check that a dialog can be shown again after it closes.
 */
#include "DialogDriver.h"
#include "FakeDialogHost.h"
#include "dialogs/TfmAbout.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmMemo.h"
#include "dialogs/TfmPeqRst.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using Call = FakeDialogHost::Call;
using Calls = std::vector<Call>;

struct ResetCase {
    int target;
    Calls expected; // each reset runs with the confirmation already off the screen
};

// Targets 0 to 7 expect ResetPeqBands with the same number, and 8 and 9 expect ResetGeqBands. -1
// and 10 lie just outside both ends and expect no call at all.
const ResetCase kResets[] = {
    {0, {{"ResetPeqBands", 0, false}}},
    {1, {{"ResetPeqBands", 1, false}}},
    {2, {{"ResetPeqBands", 2, false}}},
    {5, {{"ResetPeqBands", 5, false}}},
    {7, {{"ResetPeqBands", 7, false}}},
    {8, {{"ResetGeqBands", 8, false}}},
    {9, {{"ResetGeqBands", 9, false}}},
    // No equaliser has these numbers: nothing is reset.
    {-1, {}},
    {10, {}},
};

TEST(PeqRstDialog, OkResetsTheTargetAfterHiding) {
    for (const ResetCase& c : kResets) {
        // A fresh host and dialog for each case keep one target's calls out of the next case's
        // log.
        FakeDialogHost host;
        TfmPeqRst dialog(host);
        host.Watch(&dialog);
        dialog.SetResetTarget(c.target);
        // RunModal hands back ShowModal's result, so Accepted shows that OK itself ended the modal
        // loop.
        const int result = RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("btnOK")); });
        EXPECT_EQ(result, QDialog::Accepted) << c.target;
        EXPECT_EQ(host.Calls(), c.expected) << c.target;
        EXPECT_FALSE(dialog.isVisible()) << c.target;
    }
}

TEST(PeqRstDialog, CancelResetsNothing) {
    FakeDialogHost host;
    TfmPeqRst dialog(host);
    // Target 8 would reach ResetGeqBands, so an empty log proves that Cancel skipped the reset
    // rather than the target being out of range.
    dialog.SetResetTarget(8);
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("btnExit")); }), QDialog::Rejected);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FactoryDialog, OnlyOkStartsTheFactoryReset) {
    FakeDialogHost host;
    TfmFactory dialog(host);
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("bnCancel")); }), QDialog::Rejected);
    EXPECT_TRUE(host.Calls().empty());

    // The same dialog runs a second time after the cancelled run, so Cancel must leave it able to
    // be shown again.
    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("btnOK")); }), QDialog::Accepted);
    EXPECT_EQ(host.Calls(), (Calls{{"StartFactoryDefault", 0, false}}));
    EXPECT_FALSE(dialog.isVisible());
}

// File > Exit: the modal confirmation. OK sets the flag and closes the main window while the
// confirmation is still up (so the close handler's showing of it changes nothing).
TEST(ExitDialog, OkSetsQuitFlagAndClosesTheMainWindow) {
    FakeDialogHost host;
    TfmExit dialog(host);
    host.SetExitDialog(&dialog);
    host.Watch(&dialog);
    host.show();

    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("btnOK")); }), QDialog::Accepted);
    // The expected list also fixes the order: the flag is set before the main window is closed.
    EXPECT_EQ(host.Calls(), (Calls{{"SetQuitFlag", 1, true}, {"CloseMainWindow", 0, true}}));
    EXPECT_EQ(host.QuitFlag(), 1);
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ExitDialog, CancelClosesThenClearsQuitFlag) {
    FakeDialogHost host;
    TfmExit dialog(host);
    host.Watch(&dialog);
    host.show();

    EXPECT_EQ(RunModal(dialog, [&] { ClickButton(dialog, QStringLiteral("btnExit")); }), QDialog::Rejected);
    // Only the flag call is expected, and the main window stays shown.
    EXPECT_EQ(host.Calls(), (Calls{{"SetQuitFlag", 0, false}}));
    EXPECT_EQ(host.QuitFlag(), 0);
    EXPECT_TRUE(host.isVisible());
}

TEST(InformationAndAbout, OkCloses) {
    FakeDialogHost host;
    TfmInformation information(host);
    // The message comes from the host's language texts, as the dialog would receive it in use.
    information.SetMessage(host.GetLangText(u"SID_INFO_CON_FIRST"));
    EXPECT_EQ(RunModal(information, [&] { ClickButton(information, QStringLiteral("btnOK")); }),
              QDialog::Accepted);
    EXPECT_FALSE(information.isVisible());

    TfmAbout about(host);
    EXPECT_EQ(RunModal(about, [&] { ClickButton(about, QStringLiteral("btnOK")); }), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
    // Neither dialog is expected to call the host; OK only closes them.
    EXPECT_TRUE(host.Calls().empty());
}

// A message naming a file by a long path is wrapped: the window stays within the screen, and the
// text reads as it was given. A short message is left as it is.
TEST(InformationDialog, ALongPathIsWrappedWithinTheScreen) {
    // The folder names make one 260-character run with no spaces: ten 8-character "/folderN" and
    // twenty 9-character "/folderNN". The label cannot break it at a space.
    QString folders;
    for (int i = 0; i < 30; ++i) {
        folders += QStringLiteral("/folder%1").arg(i);
    }
    // 260 'n' plus ".prs" gives a 264-character name with no separator inside it.
    const QString longName = QString(260, u'n') + QStringLiteral(".prs");
    // Names outside the basic plane: each character is two code units, and the first character of
    // the name puts the pairs off an even count of units.
    QString clefs = QStringLiteral("n");
    QString faces = QStringLiteral("x");
    // 130 two-unit characters after the one-unit prefix give 261 code units, an odd count.
    for (int i = 0; i < 130; ++i) {
        clefs += QString::fromUcs4(U"\U0001D11E");
        faces += QString::fromUcs4(U"\U0001F600");
    }
    const QString messages[] = {
        QStringLiteral("SAVE ERROR: ") + folders + QStringLiteral("/a.prs: No space left on device"),
        QStringLiteral("SAVE ERROR: /home/user/") + longName + QStringLiteral(" is read-only"),
        QStringLiteral("保存错误：") + folders + QStringLiteral("/a.prs：磁盘空间不足\n无法在 ") + folders +
            QStringLiteral(" 中建立新文件：未写入任何内容。"),
        QStringLiteral("SAVE ERROR: /home/user/") + clefs + QStringLiteral(".prs is read-only"),
        QStringLiteral("SAVE ERROR: /home/") + faces + QLatin1Char('/') + clefs +
            QStringLiteral(".prs: No space left on device"),
    };
    FakeDialogHost host;
    TfmInformation information(host);
    auto* label = information.MessageLabel();
    for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        information.SetMessage(message);
        RunModal(information, [&] {
            // Geometry is measured inside the modal loop, while the dialog is on the screen.
            const QRect screen = information.screen()->availableGeometry();
            EXPECT_LE(information.frameGeometry().width(), screen.width());
            EXPECT_GE(label->width(), 480); // no tall narrow column either
            EXPECT_GT(label->height(), 2 * label->fontMetrics().lineSpacing()); // more than one line
            ClickButton(information, QStringLiteral("btnOK"));
        });
        QString shown = label->text();
        // The loop starts at 1 because a break at index 0 has no unit before it. A U+200B right
        // after a high surrogate would split a surrogate pair.
        for (qsizetype i = 1; i < shown.size(); ++i) {
            if (shown.at(i) == QChar(0x200B)) {
                EXPECT_FALSE(shown.at(i - 1).isHighSurrogate()) << "a break within a character at " << i;
            }
        }
        // Removing the breaks must give back the exact message. Wrapping may only insert U+200B
        // and must change nothing else.
        shown.remove(QChar(0x200B));
        EXPECT_EQ(shown, message);
    }
    // A short message after the long ones must come back unchanged, with no breaks left over from
    // before.
    information.SetMessage(QStringLiteral("You Must Connect First !!"));
    EXPECT_EQ(label->text(), QStringLiteral("You Must Connect First !!"));
}

TEST(MemoDialog, ClearEmptiesTheMemoForGood) {
    // The memo takes no host and is shown with Show, not ShowModal, so the test goes on without
    // RunModal.
    TfmMemo memo;
    memo.Show();
    // ASSERT stops the test here, because the clearing checks that follow mean nothing unless the
    // memo starts with its own text.
    ASSERT_EQ(memo.MemoBox()->toPlainText(), QStringLiteral("Memo"));
    ClickButton(memo, QStringLiteral("bnClearMemo"));
    EXPECT_TRUE(memo.MemoBox()->toPlainText().isEmpty());

    // Hiding and showing again checks that the cleared text is not put back when the memo is
    // shown.
    memo.hide();
    memo.Show();
    EXPECT_TRUE(memo.MemoBox()->toPlainText().isEmpty());
    EXPECT_FALSE(memo.isModal());
}

} // namespace
