#pragma once
// A Scheduler for tests: nothing runs until the test says so, and time moves only by hand.
//
// advance(ms) first runs the posted calls, then every timer tick and single shot that falls
// due up to the new time, in time order (equal times: in the order they were scheduled), with
// tickCountMs() at the due time during each callback and the posted calls run after each one.
// A periodic timer of interval n set at time t ticks at t+n, t+2n, ...; setting it again
// restarts it from the current time. An interval below 1 ms counts as 1 ms.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/scheduler.h"

class FakeScheduler : public Scheduler {
public:
    explicit FakeScheduler(uint64_t startTickMs = 0) : m_tick(startTickMs) {}

    void setTimer(int id, int intervalMs, std::function<void()> onTick) override;
    void killTimer(int id) override;
    bool isTimerActive(int id) const override;
    void post(std::function<void()> call) override;
    void singleShot(int delayMs, std::function<void()> call) override;
    LocalDateTime now() const override { return m_now; }
    uint64_t tickCountMs() const override { return m_tick; }

    void advance(uint64_t ms);
    // Runs the posted calls, including those they post, and nothing else.
    void runPosted();
    void setNow(const LocalDateTime& now) { m_now = now; }

    std::optional<int> timerInterval(int id) const;
    // When the timer of an id ticks next.
    std::optional<uint64_t> nextTick(int id) const;
    std::vector<int> activeTimers() const;
    std::size_t pendingPosted() const { return m_posted.size(); }
    std::size_t pendingSingleShots() const { return m_shots.size(); }

private:
    struct Timer {
        int intervalMs = 1;
        uint64_t due = 0;
        uint64_t order = 0;
        std::function<void()> onTick;
    };
    struct Shot {
        uint64_t due = 0;
        uint64_t order = 0;
        std::function<void()> call;
    };

    uint64_t m_tick;
    uint64_t m_order = 0;
    LocalDateTime m_now;
    bool m_advancing = false;
    std::map<int, Timer> m_timers;
    std::vector<Shot> m_shots;
    std::deque<std::function<void()>> m_posted;
};
