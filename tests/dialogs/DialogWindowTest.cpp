// Dialog windows opened from the connect window, which stays above every other window, must not
// open beneath it.
#include "windowbase/DialogWindow.h"

#include "windowbase/CaptionRoom.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

bool OnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(DialogWindow, AWindowOpenedFromAStaysOnTopWindowStaysOnTopForThatShowing) {
    DialogWindow opener;
    opener.setWindowFlag(Qt::WindowStaysOnTopHint);
    opener.setWindowModality(Qt::ApplicationModal);
    opener.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &opener);

    // Each way of showing, opened from the stays-on-top window.
    DialogWindow shown;
    shown.Show();
    EXPECT_TRUE(OnTop(shown));
    DialogWindow beside(&opener);
    beside.ShowBeside();
    EXPECT_TRUE(OnTop(beside));
    shown.hide();
    beside.hide();
    opener.hide();

    // Shown again with no such window up, it is an ordinary window again.
    shown.Show();
    EXPECT_FALSE(OnTop(shown));
    shown.hide();
}

// Shown beside its opener, a window stays on top for that showing only.
TEST(DialogWindow, AWindowShownBesideIsAnOrdinaryWindowWhenShownAnotherWay) {
    DialogWindow opener;
    opener.show();
    DialogWindow beside(&opener);
    beside.ShowBeside();
    EXPECT_TRUE(OnTop(beside));
    beside.hide();
    beside.Show();
    EXPECT_FALSE(OnTop(beside));
    beside.hide();
    beside.ShowBeside();
    EXPECT_TRUE(OnTop(beside));
    beside.hide();
    opener.hide();
}

TEST(DialogWindow, AWindowThatStaysOnTopByItselfKeepsIt) {
    DialogWindow window;
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.Show();
    window.hide();
    window.Show();
    EXPECT_TRUE(OnTop(window));
    window.hide();
    window.ShowBeside();
    window.hide();
    window.Show();
    EXPECT_TRUE(OnTop(window));
    window.hide();
}

// A one-line message under a long caption: the box is as wide as the caption needs in the window
// manager's title bar, so the caption is not cut; a box wider already stays as it is.
TEST(CaptionRoom, AMessageBoxMakesRoomForItsCaption) {
    const struct {
        const char* caption;
        const char* message;
    } cases[] = {
        {"UnLock Setting", "Password Error!!"},
        {"解锁设定", "Password Error!!"},
        {"A caption far longer than any message a box of this kind shows", "Check Time Out!"},
        {"Lock", "A message that is longer than its caption by a good many characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QMessageBox plain(QMessageBox::Information, QString::fromUtf8(c.caption),
                          QString::fromUtf8(c.message), QMessageBox::Ok);
        plain.show();
        QMessageBox box(QMessageBox::Information, QString::fromUtf8(c.caption), QString::fromUtf8(c.message),
                        QMessageBox::Ok);
        MakeRoomForCaption(box);
        box.show();
        EXPECT_GE(box.width(), CaptionRoomWidth(box));
        EXPECT_GE(box.width(), plain.width());
    }
}

} // namespace
