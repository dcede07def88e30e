#include "controls/OneShotTimer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, kWaitMs));
    QTest::qWait(30);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, kWaitMs));
    QTest::qWait(30);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired >= 4; }, kWaitMs));
    QTest::qWait(30);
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
    timer.SetEnabled(true);
    EXPECT_GT(timer.GetRemainingTime(), 19900);
    // A new interval restarts it too.
    QTest::qSleep(300);
    timer.SetInterval(30000);
    EXPECT_GT(timer.GetRemainingTime(), 29900);
}

TEST(OneShotTimerTest, NoRunWithoutAPositiveInterval) {
    OneShotTimer timer;
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer&) { ++fired; });
    timer.SetInterval(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.IsEnabled());
    EXPECT_FALSE(timer.IsRunning());
    QTest::qWait(20);
    EXPECT_EQ(fired, 0);
    timer.SetInterval(1); // now it runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, kWaitMs));
}

TEST(OneShotTimerTest, DisabledTimerNeverFires) {
    OneShotTimer timer;
    timer.SetInterval(1);
    int fired = 0;
    timer.SetOnTimer([&](OneShotTimer&) { ++fired; });
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    QTest::qWait(30);
    EXPECT_EQ(fired, 0);
}

} // namespace
