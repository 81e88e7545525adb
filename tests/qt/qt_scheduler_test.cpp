/*
 * Checks the posted calls, timers, single shots and clock of QtScheduler against a real event
 * loop. Callbacks are delivered only while a loop runs, so a test sets up its calls and then
 * enters spinUntil. Given a condition that is never true, the same helper becomes a plain wait,
 * used to show that nothing more fires.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <string>
#include <vector>

#include "qt/qt_scheduler.h"
#include "qt_test_app.h"

namespace {

// Runs the event loop until `done` holds or the time is up; answers whether it held.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    // With the loop as context, this shot is dropped when the loop is destroyed, so an early
    // success leaves no late quit behind.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more, so the condition itself tells success from a timeout.
    return done();
}

TEST(QtScheduler, PostedCallRunsOnceBackInTheEventLoop) {
    TestApp();
    QtScheduler scheduler;
    std::vector<std::string> order;
    scheduler.post([&] { order.push_back("first"); });
    scheduler.post([&] { order.push_back("second"); });
    // post() must queue the call, not run it in place.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(QtScheduler, TimerTicksUntilKilledFromItsOwnCallback) {
    TestApp();
    QtScheduler scheduler;
    int ticks = 0;
    scheduler.setTimer(3, 5, [&] {
        // The third tick kills the timer while its own callback is still running, which the
        // scheduler has to survive.
        if (++ticks == 3) scheduler.killTimer(3);
    });
    EXPECT_TRUE(scheduler.isTimerActive(3));
    EXPECT_FALSE(scheduler.isTimerActive(4));
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(spinUntil([&] { return !scheduler.isTimerActive(3); }));
    // 50 ms leaves room for about ten more ticks of 5 ms, so a count still at 3 shows that the
    // kill took hold.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 3);
}

TEST(QtScheduler, SettingATimerAgainReplacesItsCallback) {
    TestApp();
    QtScheduler scheduler;
    int oldTicks = 0, newTicks = 0;
    // 100 seconds cannot pass within the wait, so two new ticks show that the interval was
    // replaced along with the callback.
    scheduler.setTimer(1, 100000, [&] { ++oldTicks; });
    scheduler.setTimer(1, 5, [&] { ++newTicks; });
    ASSERT_TRUE(spinUntil([&] { return newTicks >= 2; }));
    EXPECT_EQ(oldTicks, 0);
    scheduler.killTimer(1);
    EXPECT_FALSE(scheduler.isTimerActive(1));
}

TEST(QtScheduler, SingleShotRunsOnceAfterItsDelayAndTheClockMoves) {
    TestApp();
    QtScheduler scheduler;
    const uint64_t start = scheduler.tickCountMs();
    uint64_t firedAt = 0;
    int shots = 0;
    scheduler.singleShot(30, [&] {
        firedAt = scheduler.tickCountMs();
        ++shots;
    });
    ASSERT_TRUE(spinUntil([&] { return shots == 1; }));
    spinUntil([] { return false; }, 60);
    EXPECT_EQ(shots, 1);
    // Allows one millisecond of rounding below the 30 asked for.
    EXPECT_GE(firedAt - start, 29u);
}

TEST(QtScheduler, PendingCallsDieWithTheScheduler) {
    TestApp();
    int runs = 0;
    {
        QtScheduler scheduler;
        scheduler.post([&] { ++runs; });
        scheduler.singleShot(0, [&] { ++runs; });
        scheduler.setTimer(1, 1, [&] { ++runs; });
    }
    // All three calls were due within about a millisecond, so one that outlived the scheduler
    // would run during this wait.
    spinUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 0);
}

TEST(QtScheduler, NowIsTheLocalTime) {
    TestApp();
    QtScheduler scheduler;
    const QDateTime before = QDateTime::currentDateTime();
    const LocalDateTime now = scheduler.now();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime got(QDate(now.year, now.month, now.day), QTime(now.hour, now.minute, now.second));
    // now() carries whole seconds, so the lower bound drops its milliseconds: 12:00:05.700 becomes
    // 12:00:05.000, which a result of 12:00:05 still meets.
    EXPECT_GE(got, before.addMSecs(-before.time().msec()));
    EXPECT_LE(got, after);
}

}  // namespace
