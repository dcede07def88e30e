// Dialog windows opened from the connect window, which stays above every other window, must not
// open beneath it.
#include "windowbase/DialogWindow.h"

#include <QApplication>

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
    DialogWindow windowModal(&opener);
    windowModal.ShowWindowModal();
    EXPECT_TRUE(OnTop(windowModal));
    shown.hide();
    windowModal.hide();
    opener.hide();

    // Shown again with no such window up, it is an ordinary window again.
    shown.Show();
    EXPECT_FALSE(OnTop(shown));
    shown.hide();
}

TEST(DialogWindow, AWindowThatStaysOnTopByItselfKeepsIt) {
    DialogWindow window;
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    window.Show();
    window.hide();
    window.Show();
    EXPECT_TRUE(OnTop(window));
    window.hide();
}

} // namespace
