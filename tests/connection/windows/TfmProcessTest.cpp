#include "connection/windows/TfmProcess.h"

#include "lang/LanguageTables.h"
#include "support/WaitLimit.h"
#include "windowbase/LangTextSource.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FakeTexts : public LangTextSource {
public:
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, language);
    }
    QStringView language = LanguageEnglish;
};

struct TfmProcessTest : ::testing::Test {
    TfmProcessTest() : window(texts) {
        // Never let a broken modal loop hang the run.
        guard.setSingleShot(true);
        guard.setInterval(kWaitLimitMs);
        QObject::connect(&guard, &QTimer::timeout, &window, [this] {
            hung = true;
            window.done(-1);
        });
    }

    FakeTexts texts;
    TfmProcess window;
    QTimer guard;
    bool hung = false;
};

TEST_F(TfmProcessTest, HasItsBarStatusAndStaysOnTop) {
    ASSERT_EQ(window.findChild<QProgressBar*>("ProgressBar"), window.GetProgressBar());
    ASSERT_EQ(window.findChild<QStatusBar*>("StatusBar"), window.GetStatusBar());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    window.SetStatusText("Upload U03");
    EXPECT_EQ(window.GetStatusText(), "Upload U03");
}

TEST_F(TfmProcessTest, CaptionIsTakenOnEveryShow) {
    window.Show();
    const QString english = window.windowTitle();
    EXPECT_EQ(english, "Process");
    window.Close();
    texts.language = LanguageChineseGB;
    window.Show();
    EXPECT_NE(window.windowTitle(), english);
    EXPECT_EQ(window.windowTitle(), LanguageTables::Builtin().GetLangText(u"SID_PROCESS", LanguageChineseGB));
    window.Close();
}

// The modal showing runs no loop of its own: it returns at once with the window modal to the
// whole application, a second showing does nothing, and Close ends it.
TEST_F(TfmProcessTest, ModalShowReturnsAtOnceAndCloseEndsIt) {
    EXPECT_EQ(window.ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_EQ(window.ShowModal(), QDialog::Rejected);
    window.Show();
    EXPECT_TRUE(window.isVisible());
    window.Close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A modeless showing after a modal one is modeless.
    window.Show();
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    window.Close();
}

TEST_F(TfmProcessTest, CloseHidesAShowThatDoesNotWaitAndIsSafeWhenHidden) {
    window.Close();
    EXPECT_FALSE(window.isVisible());
    window.Show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ShowModal(), QDialog::Rejected); // returns at once: already shown
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

// The download disables the main window and shows the progress without waiting: the window, a
// child of the main window, is drawn enabled all the same, and the main window comes back whole.
TEST(TfmProcessOverDisabledMain, ModelessShowingIsEnabled) {
    FakeTexts texts;
    QWidget main;
    auto* process = new TfmProcess(texts, &main);
    auto* bar = process->GetProgressBar();
    main.show();
    main.setEnabled(false);
    ASSERT_FALSE(process->isEnabled());
    process->Show();
    EXPECT_TRUE(process->isVisible());
    EXPECT_TRUE(process->isEnabled());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_FALSE(main.isEnabled());
    process->Close();
    main.setEnabled(true);
    EXPECT_TRUE(process->isEnabled());
}

TEST_F(TfmProcessTest, EscapeDoesNotCloseIt) {
    window.Show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    window.Close();
}

TEST_F(TfmProcessTest, PendingShowIsWithdrawnByClose) {
    // The exchange finished before the timer fired: the timer shows nothing.
    window.RequestShow();
    EXPECT_TRUE(window.IsShowPending());
    window.Close();
    EXPECT_FALSE(window.IsShowPending());
    guard.start();
    EXPECT_EQ(window.ShowPendingModal(), QDialog::Rejected);
    EXPECT_FALSE(hung);
    EXPECT_FALSE(window.isVisible());

    window.RequestShow();
    window.CancelPendingShow();
    EXPECT_EQ(window.ShowPendingModal(), QDialog::Rejected);
    EXPECT_FALSE(hung);
}

TEST_F(TfmProcessTest, PendingShowOpensTheWindowOnce) {
    window.RequestShow();
    EXPECT_EQ(window.ShowPendingModal(), QDialog::Accepted);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsShowPending());
    window.Close(); // the exchange ends while the window is up
    EXPECT_FALSE(window.isVisible());
    // The request was used up: a second timer tick shows nothing.
    EXPECT_EQ(window.ShowPendingModal(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
