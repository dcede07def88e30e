#include "DialogDriver.h"
#include "FakeDialogHost.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmFactory.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Call = FakeDialogHost::Call;
using Calls = std::vector<Call>;

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* watched) { watched->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++m_count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

int VisibleWindowsNamed(const QString& name) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == name) {
            ++count;
        }
    }
    return count;
}

// The close box of the main window, pressed twice, shows one quit confirmation; Cancel keeps the
// window open and the next close asks again; OK then lets it close.
TEST(DialogShowing, ClosingTheMainWindowTwiceShowsOneConfirmation) {
    FakeDialogHost host;
    TfmExit exit(host);
    host.SetExitDialog(&exit);
    ShowCounter shows(&exit);
    host.show();

    host.close();
    host.close();
    EXPECT_EQ(host.CloseRequests(), 2);
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(exit.isVisible());
    EXPECT_FALSE(exit.isModal());
    EXPECT_EQ(shows.Count(), 1);
    EXPECT_EQ(VisibleWindowsNamed(QStringLiteral("fmExit")), 1);

    ClickButton(exit, QStringLiteral("btnExit"));
    EXPECT_FALSE(exit.isVisible());
    EXPECT_EQ(host.QuitFlag(), 0);

    host.close();
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(exit.isVisible());
    EXPECT_EQ(shows.Count(), 2);

    ClickButton(exit, QStringLiteral("btnOK"));
    EXPECT_EQ(host.QuitFlag(), 1);
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(exit.isVisible());
    EXPECT_EQ(host.CloseRequests(), 4);
    EXPECT_EQ(shows.Count(), 2);
}

// File > Exit while the confirmation is already up from the close box: no second, nested loop.
TEST(DialogShowing, ShowModalOfAShownWindowReturnsAtOnce) {
    FakeDialogHost host;
    TfmExit exit(host);
    exit.Show();

    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &exit, [&] {
        guardFired = true;
        exit.reject();
    });
    guard.start(kWaitLimitMs);
    EXPECT_EQ(exit.ShowModal(), QDialog::Rejected);
    guard.stop();
    EXPECT_FALSE(guardFired) << "a second modal loop ran until the guard closed it after " << kWaitLimitMs
                             << " ms";
    EXPECT_TRUE(exit.isVisible());
    EXPECT_TRUE(host.Calls().empty());
}

TEST(DialogShowing, ShowModalFromInsideItsOwnModalLoopReturnsAtOnce) {
    FakeDialogHost host;
    TfmFactory factory(host);
    ShowCounter shows(&factory);
    int nestedResult = -1;
    const int result = RunModal(factory, [&] {
        nestedResult = factory.ShowModal();
        ClickButton(factory, QStringLiteral("btnOK"));
    });
    EXPECT_EQ(nestedResult, QDialog::Rejected);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(host.Calls(), (Calls{{"StartFactoryDefault", 0, false}}));
    EXPECT_EQ(shows.Count(), 1);

    // Shown modally once, it is shown without blocking the next time.
    factory.Show();
    EXPECT_TRUE(factory.isVisible());
    EXPECT_FALSE(factory.isModal());
    factory.hide();
}

} // namespace
