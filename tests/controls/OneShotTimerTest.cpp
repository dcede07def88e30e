#include "controls/OneShotTimer.h"

#include "support/WaitLimit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until a timer of `ms`, started now, has fired. Due timers fire in the order of
// their deadlines, so every expiry due before it has run by then, however busy the machine.
void RunPast(int ms) {
    bool passed = false;
    QTimer::singleShot(ms, Qt::PreciseTimer, [&passed] { passed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, kWaitLimitMs + ms));
}

TEST(OneShotTimerTest, ExpiresOnceAndIsDisabledWhenTheHandlerRuns) {
    OneShotTimer timer;
    timer.SetInterval(1);
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer& sender) {
        EXPECT_EQ(&sender, &timer);
        EXPECT_FALSE(sender.IsEnabled());
        ++fired;
    });
    EXPECT_FALSE(timer.IsEnabled()) << "timers start disabled";
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, kWaitLimitMs));
    RunPast(30);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(OneShotTimerTest, HandlerMayEnableItAgain) {
    OneShotTimer timer;
    timer.SetInterval(1);
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer& sender) {
        if (++fired < 3) {
            sender.SetEnabled(true);
        }
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, kWaitLimitMs));
    RunPast(30);
    EXPECT_EQ(fired, 3);
}

TEST(OneShotTimerTest, RepeatingRunsUntilDisabled) {
    OneShotTimer timer;
    timer.SetRepeating(true);
    timer.SetInterval(2);
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer& sender) {
        EXPECT_TRUE(sender.IsEnabled());
        if (++fired == 4) {
            sender.SetEnabled(false);
        }
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 4; }, kWaitLimitMs));
    RunPast(30);
    EXPECT_EQ(fired, 4);
}

TEST(OneShotTimerTest, EnablingARunningTimerDoesNotRestartIt) {
    OneShotTimer timer;
    timer.SetInterval(20000);
    timer.SetEnabled(true);
    QTest::qSleep(300);
    timer.SetEnabled(true);
    timer.SetInterval(20000); // the same interval: no restart either
    EXPECT_LE(timer.GetRemainingTime(), 19800);
    // Disable and enable: the keep-alive's restart.
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsRunning());
    // A restarted interval has lost no more than the time since the restart, however long a busy
    // machine makes that; the one that ran on has lost the 300 ms slept.
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    timer.SetEnabled(true);
    EXPECT_GE(timer.GetRemainingTime(), 20000 - sinceRestart.elapsed() - 1);
    // A new interval restarts it too.
    QTest::qSleep(300);
    sinceRestart.restart();
    timer.SetInterval(30000);
    EXPECT_GE(timer.GetRemainingTime(), 30000 - sinceRestart.elapsed() - 1);
}

TEST(OneShotTimerTest, NoRunWithoutAPositiveInterval) {
    OneShotTimer timer;
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer&) { ++fired; });
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.IsEnabled());
    EXPECT_FALSE(timer.IsRunning());
    RunPast(20);
    EXPECT_EQ(fired, 0);
    timer.SetInterval(1); // now it runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, kWaitLimitMs));
}

TEST(OneShotTimerTest, DisabledTimerNeverFires) {
    OneShotTimer timer;
    timer.SetInterval(1);
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer&) { ++fired; });
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    RunPast(30);
    EXPECT_EQ(fired, 0);
}

} // namespace
