// A lost link ends with the connect window visible, on top and saying "Link Broken", whatever
// windows are open or on their way when it goes.
#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "connection/windows/TfmNetwork.h"
#include "connection/windows/TfmProcess.h"
#include "controls/Controls.h"
#include "controls/Label.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "link/Link.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/ConversationWindows.h"
#include "window/TfmMain.h"

#include <chrono>
#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

bool WaitWithinBudget(const std::function<bool()>& done, int ms = kWaitLimitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

struct LostLinkEditor {
    std::unique_ptr<TfmMain> main = std::make_unique<TfmMain>(OfflineWindowOptions());
    SimProcessor sim;
    SimPtyRunner pty{sim};

    LostLinkEditor() {
        StopStartTimer(*main);
        CreateAppWindows(*main);
        // Slow enough that the image read is still under way when the processor falls silent.
        sim.SetFaults(MakeSlow());
        Talk().SetTimings(RoomWhileItAnswers());
    }
    ~LostLinkEditor() { main->SetQuitFlag(1); }

    // While the processor answers, every wait of the link is long: on a machine with every core
    // busy the processor's thread may get its turn after the serial hello's 100 ms or the online
    // requests' second, and the link would be given up before the test has set up what it looks
    // at. No keep-alive goes out either (its time-out is the link's own). The editor's own
    // time-outs come back when the processor falls silent: they are what finds it.
    static ConversationTimings RoomWhileItAnswers() { return LongConversationTimings(); }
    static SimFaults MakeSlow() {
        SimFaults faults;
        faults.delay = 30ms;
        return faults;
    }
    Conversation& Talk() { return main->GetConversation(); }
    TfmNetwork& ConnectWindow() { return *main->Windows().fmNetwork; }
    bool Connect() {
        if (!pty.Start()) {
            return false;
        }
        Talk().SetComPortName(pty.SlavePath());
        Talk().ConnectSerial();
        return WaitWithinBudget([this] { return Talk().IsLinkUp(); });
    }
    // Silent for good, and from now on the editor's own time-outs, also for the request the link
    // is waiting on and its idle keep-alive: nothing answers any more, so they can only find the
    // silence.
    void FallSilent() {
        SimFaults faults;
        faults.silent = true;
        sim.SetFaults(faults);
        const ConversationTimings own;
        Talk().SetTimings(own);
        if (Link* link = Talk().OpenLink()) {
            link->SetTimeout(own.onlineOtherMs);
            link->SetKeepAliveInterval(own.keepAliveIntervalMs);
        }
    }
    bool ShowsLinkBroken() {
        const auto* label = ConnectWindow().findChild<Label*>(QStringLiteral("lblScan"));
        return ConnectWindow().isVisible() && label != nullptr &&
               label->GetCaption() == QStringLiteral("Link Broken");
    }
    bool OnTop() { return QApplication::activeModalWidget() == &ConnectWindow(); }
};

// Runs `check` every 20 ms, also inside modal loops that other windows run, until it returns true.
void Every20Ms(QObject* owner, std::function<bool()> check) {
    auto* timer = new QTimer(owner);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, check = std::move(check)] {
        if (check()) {
            timer->stop();
        }
    });
    timer->start();
}

// The connect window closes as the processor answers, and the progress window opens in the same
// pass of the event loop; then the processor falls silent in the middle of the image read.
TEST(LinkLostWindow, ConnectWindowClosingWhileTheProgressOpens) {
    LostLinkEditor e;
    e.ConnectWindow().ShowModalNoWait();
    ASSERT_TRUE(e.Connect());
    QTimer::singleShot(0, e.main.get(), [&e] {
        e.ConnectWindow().done(QDialog::Accepted);
        e.main->Windows().fmProcess->RequestShow();
        // Silent once the identity is in, in the middle of the image read.
        Every20Ms(e.main.get(), [&e] {
            if (!e.Talk().IsOnline()) {
                return false;
            }
            e.FallSilent();
            return true;
        });
        e.Talk().tmProcessShowTimer();
    });
    ASSERT_TRUE(WaitWithinBudget([&e] { return e.ShowsLinkBroken(); }));
    EXPECT_FALSE(e.main->Windows().fmProcess->isVisible());
    EXPECT_TRUE(e.OnTop());
    EXPECT_FALSE(e.Talk().IsLinkUp());
}

// The unlock box waits for a password when the processor falls silent: it closes with the link.
TEST(LinkLostWindow, UnlockBoxOpen) {
    LostLinkEditor e;
    e.sim.SetLockPassword("1234");
    e.sim.ClearFaults();
    TfmLockPassWord* unlock = e.main->Windows().fmLockPassWord;
    bool silenced = false;
    Every20Ms(e.main.get(), [&] {
        if (!silenced && unlock->isVisible()) {
            silenced = true;
            e.FallSilent();
        }
        return silenced;
    });
    ASSERT_TRUE(e.Connect());
    ASSERT_TRUE(WaitWithinBudget([&] { return silenced && e.ShowsLinkBroken(); }));
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_TRUE(e.OnTop());
}

// A message box is open (its own modal loop runs) when the link goes.
TEST(LinkLostWindow, MessageBoxOpen) {
    LostLinkEditor e;
    e.sim.ClearFaults();
    ASSERT_TRUE(e.Connect());
    ASSERT_TRUE(WaitWithinBudget([&e] { return e.Talk().IsLevelPollRunning(); }));
    bool brokenWhileOpen = false;
    bool onTopWhileOpen = false;
    Every20Ms(e.main.get(), [&] {
        if (!e.main->Windows().fmInformation->isVisible() || !e.ShowsLinkBroken()) {
            return false;
        }
        brokenWhileOpen = true;
        onTopWhileOpen = e.OnTop();
        e.main->Windows().fmInformation->done(QDialog::Accepted);
        return true;
    });
    QTimer::singleShot(0, e.main.get(), [&e] { e.FallSilent(); });
    // Only a link that is never reported lost leaves the box to this.
    QTimer::singleShot(kWaitLimitMs, e.main->Windows().fmInformation,
                       [&e] { e.main->Windows().fmInformation->done(QDialog::Rejected); });
    e.main->GetConversationWindows().ShowInformation(QStringLiteral("Something to read"));
    EXPECT_TRUE(brokenWhileOpen);
    EXPECT_TRUE(onTopWhileOpen);
    EXPECT_TRUE(e.ShowsLinkBroken());
}

// The unlock box's own message is up (a wrong password, or no verdict in time) when the link goes:
// the message closes with the unlock box, and nothing of it stays over the connect window.
class UnlockMessageOpen : public ::testing::TestWithParam<bool> {};

TEST_P(UnlockMessageOpen, ClosesWithTheUnlockBox) {
    const bool timedOut = GetParam();
    LostLinkEditor e;
    e.sim.SetLockPassword("1234");
    e.sim.ClearFaults();
    TfmLockPassWord* unlock = e.main->Windows().fmLockPassWord;
    const auto messageBox = [&]() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("MessageBox") && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    };
    bool shown = false;
    QString shownText;
    Every20Ms(e.main.get(), [&] {
        QWidget* box = messageBox();
        if (box == nullptr) {
            return false;
        }
        shown = true;
        shownText = static_cast<QMessageBox*>(box)->text();
        e.FallSilent();
        // Only a link that is never reported lost leaves the box to this.
        QTimer::singleShot(kWaitLimitMs, box,
                           [box] { static_cast<QMessageBox*>(box)->done(QMessageBox::Ok); });
        return true;
    });
    // Looked at from inside the modal loops too: a message left behind would hold the test here.
    bool brokenSeen = false;
    bool messageWithBroken = false;
    Every20Ms(e.main.get(), [&] {
        if (!e.ShowsLinkBroken()) {
            return false;
        }
        brokenSeen = true;
        if (QWidget* box = messageBox()) {
            messageWithBroken = true;
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        }
        return true;
    });
    // The unlock box runs a modal loop of its own: what happens in it is started from a timer.
    Every20Ms(e.main.get(), [&] {
        if (!unlock->isVisible()) {
            return false;
        }
        QTimer::singleShot(0, unlock, [&] {
            if (timedOut) {
                for (int i = 0; i <= TfmLockPassWord::kMaxChecks; ++i) {
                    unlock->tmCheckTimer(); // no verdict yet; the last one gives up
                }
            } else {
                unlock->SetResult(0);
                unlock->tmCheckTimer();
            }
        });
        return true;
    });
    ASSERT_TRUE(e.Connect());
    ASSERT_TRUE(WaitWithinBudget([&] { return shown && brokenSeen; }));
    EXPECT_EQ(shownText, timedOut ? QStringLiteral("Check Time Out!") : QStringLiteral("Password Error!!"));
    EXPECT_FALSE(messageWithBroken) << "the message stayed behind the lost link";
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_TRUE(e.OnTop());
    // The time-out's own Cancel did not come after the box: the connect window still tells of the
    // lost link.
    QCoreApplication::processEvents();
    EXPECT_TRUE(e.ShowsLinkBroken());
}

INSTANTIATE_TEST_SUITE_P(Messages, UnlockMessageOpen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CheckTimeOut" : "PasswordError"; });

// An edit made before the processor's image is read is withheld (nothing reaches a processor that
// may be locked), and the control does not stay changed: it goes back to what the editor holds.
TEST(WithheldEdit, TheControlGoesBackToTheEditorsValue) {
    LostLinkEditor e;
    e.sim.SetLockPassword("1234"); // the read waits at the lock check
    e.sim.ClearFaults();
    auto* delay = e.main->findChild<Slider*>(QStringLiteral("isDelayOut4"));
    auto* mute = e.main->findChild<BitmapButton*>(QStringLiteral("rzbMuteOut4"));
    ASSERT_NE(delay, nullptr);
    ASSERT_NE(mute, nullptr);
    const int position = delay->GetPosition();
    const uint16_t held = e.main->UnitControl().GetDelay(5);
    ASSERT_TRUE(e.Connect());
    ASSERT_TRUE(WaitWithinBudget([&e] { return e.Talk().GetAckState() == AckState::Locked; }));
    e.Talk().LockPromptTimer().SetEnabled(false); // no unlock box in this test

    delay->SetPosition(position + 960);
    QTest::mouseClick(mute, Qt::LeftButton);
    ASSERT_TRUE(WaitWithinBudget([&] { return delay->GetPosition() == position && !mute->IsDown(); }));
    EXPECT_EQ(e.main->UnitControl().GetDelay(5), held);
    EXPECT_FALSE(e.main->UnitControl().IsMuted(5));
    for (const LCmd& c : e.sim.ReceivedCommands()) {
        EXPECT_NE(c.GetCommand(), cmd::kDelay);
        EXPECT_NE(c.GetCommand(), cmd::kMute);
    }
}

} // namespace
