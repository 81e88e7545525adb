/*
 * Checks that a scheduler driven by hand runs callbacks in a fixed order and at exact ticks of a
 * counter that the test itself moves. Work goes in through post, singleShot and setTimer, and
 * waits there until runPosted or advance runs it. Tests that care about order collect name and
 * tick pairs in a Log and compare the whole list; others count ticks in an integer. The date and
 * time returned by now are a separate value, which advance leaves alone.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "support/fake_scheduler.h"

namespace {

// Each callback appends "name@tick", so a test reads both order and timing.
struct Log {
    FakeScheduler& scheduler;
    std::vector<std::string> entries;
    // The closure keeps a pointer to this Log, so the Log must stay in place for as long as the
    // scheduler may run it. The tick is read when the callback runs, not when note is called.
    std::function<void()> note(const std::string& name) {
        return [this, name] { entries.push_back(name + "@" + std::to_string(scheduler.tickCountMs())); };
    }
};

TEST(FakeScheduler, NothingRunsInsideTheSchedulingCall) {
    FakeScheduler s;
    Log log{s, {}};
    s.post(log.note("post"));
    s.singleShot(0, log.note("shot"));
    s.setTimer(1, 10, log.note("timer"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(s.pendingPosted(), 1u);
    EXPECT_EQ(s.pendingSingleShots(), 1u);

    s.runPosted();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"post@0"}));
    // Advancing by zero still runs what is due at the current tick, which runPosted does not do
    // for single shots. The timer stays silent because it is first due at 10.
    s.advance(0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"post@0", "shot@0"}));
}

TEST(FakeScheduler, EventsRunInTimeOrderWithTiesInSchedulingOrder) {
    FakeScheduler s(1000);
    Log log{s, {}};
    s.setTimer(7, 30, log.note("A"));
    s.singleShot(45, log.note("late"));
    s.setTimer(3, 20, log.note("B"));  // a lower id does not jump the queue
    // Due at 1060 like A's and B's second ticks, but scheduled before them: a periodic tick
    // is scheduled when the one before it runs (A's at 1030, B's at 1040).
    s.singleShot(60, log.note("tie"));
    s.advance(65);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"B@1020", "A@1030", "B@1040", "late@1045", "tie@1060",
                                                     "A@1060", "B@1060"}));
    // The counter ends at the requested 1000 + 65, not at the last event, which ran at 1060.
    EXPECT_EQ(s.tickCountMs(), 1065u);
}

TEST(FakeScheduler, PeriodicTimerTicksAnExactNumberOfTimesAcrossSteps) {
    FakeScheduler s;
    int ticks = 0;
    s.setTimer(1, 100, [&] { ++ticks; });
    s.advance(99);
    EXPECT_EQ(ticks, 0);
    s.advance(1);
    EXPECT_EQ(ticks, 1);
    // 100 + 9 * 50 = 550, so the ticks at 200, 300, 400 and 500 join the first one. Steps of half
    // an interval must neither lose nor repeat a tick.
    for (int i = 0; i < 9; ++i) s.advance(50);  // up to 550
    EXPECT_EQ(ticks, 5);
    s.advance(10'000 - 550);
    EXPECT_EQ(ticks, 100);
}

TEST(FakeScheduler, SettingATimerAgainRestartsItWithTheNewInterval) {
    FakeScheduler s;
    Log log{s, {}};
    s.setTimer(5, 100, log.note("old"));
    s.advance(150);
    // The old timer would tick next at 200. Setting it again drops that tick and counts from now:
    // 150 + 40 = 190, then 230, both within the advance to 250.
    s.setTimer(5, 40, log.note("new"));
    EXPECT_EQ(s.timerInterval(5), 40);
    EXPECT_EQ(s.nextTick(5), 190u);
    s.advance(100);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"old@100", "new@190", "new@230"}));
    EXPECT_EQ(s.activeTimers(), std::vector<int>{5});
}

TEST(FakeScheduler, CallbackMayKillOrRestartItsOwnTimer) {
    FakeScheduler s;
    Log log{s, {}};
    int remaining = 2;
    s.setTimer(1, 10, [&] {
        log.entries.push_back("once@" + std::to_string(s.tickCountMs()));
        // The second tick, at 20, kills the timer from inside its own callback, so no tick may
        // follow at 30.
        if (--remaining == 0) s.killTimer(1);
    });
    s.setTimer(2, 25, [&] {
        log.entries.push_back("slow@" + std::to_string(s.tickCountMs()));
        // The new interval counts from the running tick: 25 + 50 = 75, then 125 and 175. The next
        // one, 225, lies beyond the advance to 200.
        s.setTimer(2, 50, log.note("slower"));
    });
    s.advance(200);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"once@10", "once@20", "slow@25", "slower@75", "slower@125",
                                                     "slower@175"}));
    EXPECT_FALSE(s.isTimerActive(1));
    EXPECT_TRUE(s.isTimerActive(2));
}

TEST(FakeScheduler, CallsPostedByACallbackRunBeforeTheNextEvent) {
    FakeScheduler s;
    Log log{s, {}};
    s.singleShot(10, [&] {
        log.entries.push_back("shot@" + std::to_string(s.tickCountMs()));
        s.post([&] {
            log.entries.push_back("posted@" + std::to_string(s.tickCountMs()));
            s.post(log.note("chained"));
        });
        // Due at 10 like the timer, but scheduled during tick 10 while the timer was scheduled at
        // 0, so it runs after it and still within the same advance.
        s.singleShot(0, log.note("zero"));
    });
    s.setTimer(1, 10, log.note("timer"));  // due at 10 as well, but scheduled later
    s.advance(10);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"shot@10", "posted@10", "chained@10", "timer@10", "zero@10"}));
}

TEST(FakeScheduler, KilledTimersAndIntervalsBelowOneMillisecond) {
    FakeScheduler s;
    int ticks = 0;
    // An interval of 0 is raised to 1, so five milliseconds give exactly five ticks.
    s.setTimer(1, 0, [&] { ++ticks; });
    EXPECT_EQ(s.timerInterval(1), 1);
    s.advance(5);
    EXPECT_EQ(ticks, 5);
    s.killTimer(1);
    s.killTimer(99);  // unknown ids are ignored
    s.advance(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(s.timerInterval(1).has_value());
    EXPECT_TRUE(s.activeTimers().empty());
}

TEST(FakeScheduler, ClockIsWhatTheTestSets) {
    FakeScheduler s;
    EXPECT_EQ(s.now(), (LocalDateTime{2000, 1, 1, 0, 0, 0}));
    // Two seconds before midnight on a leap day: if the five seconds below moved this clock, the
    // date would change too.
    s.setNow(LocalDateTime{2024, 2, 29, 23, 59, 58});
    s.advance(5000);
    EXPECT_EQ(s.now(), (LocalDateTime{2024, 2, 29, 23, 59, 58}));
}

TEST(FakeScheduler, AdvancingFromInsideACallbackIsReported) {
    FakeScheduler s;
    bool reached = false;
    // Runs during the outer advance(1) below. The nested call reports a failure and returns, so
    // the callback goes on to set reached, and its 10 ms are not added to the counter.
    s.post([&] {
        s.advance(10);
        reached = true;
    });
    EXPECT_NONFATAL_FAILURE(s.advance(1), "called from a scheduled callback");
    EXPECT_TRUE(reached);
    EXPECT_EQ(s.tickCountMs(), 1u);
}

}  // namespace
