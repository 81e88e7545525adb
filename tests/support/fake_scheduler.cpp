/*
 * Callbacks run on the caller's own stack: setTimer, singleShot and post only store work, and
 * advance or runPosted carries it out. Timers and shots draw from one counter, m_order, so two of
 * them due at the same tick never tie. advance takes the single earliest event, moves m_tick to
 * it, calls it, drains the posted queue and searches again, so what a callback schedules can still
 * run in the same advance.
 */
#include "support/fake_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Far more than any test needs; reaching it means callbacks keep scheduling each other.
constexpr std::size_t kMaxCallsPerRun = 10'000'000;
}  // namespace

// An empty onTick is accepted: the timer counts as active and ticks without calling anything.
void FakeScheduler::setTimer(int id, int intervalMs, std::function<void()> onTick) {
    Timer& timer = m_timers[id];
    timer.intervalMs = std::max(1, intervalMs);
    timer.due = m_tick + static_cast<uint64_t>(timer.intervalMs);
    timer.order = ++m_order;
    timer.onTick = std::move(onTick);
}

void FakeScheduler::killTimer(int id) {
    m_timers.erase(id);
}

bool FakeScheduler::isTimerActive(int id) const {
    return m_timers.count(id) != 0;
}

void FakeScheduler::post(std::function<void()> call) {
    if (call) m_posted.push_back(std::move(call));
}

void FakeScheduler::singleShot(int delayMs, std::function<void()> call) {
    if (!call) return;
    m_shots.push_back(Shot{m_tick + static_cast<uint64_t>(std::max(0, delayMs)), ++m_order, std::move(call)});
}

void FakeScheduler::runPosted() {
    std::size_t calls = 0;
    while (!m_posted.empty()) {
        if (++calls > kMaxCallsPerRun) {
            ADD_FAILURE() << "posted calls keep posting; giving up";
            m_posted.clear();
            return;
        }
        // Off the queue before it runs, so a call that posts more or runs the queue itself does
        // not meet itself again.
        std::function<void()> call = std::move(m_posted.front());
        m_posted.pop_front();
        call();
    }
}

void FakeScheduler::advance(uint64_t ms) {
    if (m_advancing) {
        ADD_FAILURE() << "FakeScheduler::advance called from a scheduled callback";
        return;
    }
    m_advancing = true;
    const uint64_t target = m_tick + ms;
    runPosted();
    for (std::size_t calls = 0;; ++calls) {
        if (calls > kMaxCallsPerRun) {
            ADD_FAILURE() << "timers and single shots never stop coming due; giving up";
            break;
        }
        // The earliest due event; equal times go by scheduling order.
        Timer* timer = nullptr;
        std::size_t shot = m_shots.size();
        uint64_t due = 0, order = 0;
        // While nothing is chosen, the first candidate wins whatever due and order hold.
        auto earlier = [&](uint64_t d, uint64_t o) {
            return (timer == nullptr && shot == m_shots.size()) || d < due || (d == due && o < order);
        };
        for (auto& [id, t] : m_timers) {
            if (t.due <= target && earlier(t.due, t.order)) {
                timer = &t;
                shot = m_shots.size();
                due = t.due;
                order = t.order;
            }
        }
        for (std::size_t i = 0; i < m_shots.size(); ++i) {
            if (m_shots[i].due <= target && earlier(m_shots[i].due, m_shots[i].order)) {
                timer = nullptr;
                shot = i;
                due = m_shots[i].due;
                order = m_shots[i].order;
            }
        }
        if (timer == nullptr && shot == m_shots.size()) break;

        // A run that gave up can leave events due before m_tick; the clock must not go back to
        // them.
        m_tick = std::max(m_tick, due);
        std::function<void()> call;
        if (timer) {
            // Rescheduled before the call, so the callback sees the timer as still running and
            // may kill or restart it.
            timer->due += static_cast<uint64_t>(timer->intervalMs);
            // With a 10 ms timer (order 1) and a 20 ms shot (order 2) both set at 0, the tick at
            // 10 makes the timer due at 20 with order 3, so the shot runs first at 20.
            timer->order = ++m_order;
            // A copy, since the callback may kill its own timer and so destroy the stored
            // function.
            call = timer->onTick;
        } else {
            call = std::move(m_shots[shot].call);
            m_shots.erase(m_shots.begin() + static_cast<std::ptrdiff_t>(shot));
        }
        if (call) call();
        runPosted();
    }
    m_tick = target;
    m_advancing = false;
}

std::optional<int> FakeScheduler::timerInterval(int id) const {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return std::nullopt;
    return it->second.intervalMs;
}

std::optional<uint64_t> FakeScheduler::nextTick(int id) const {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return std::nullopt;
    return it->second.due;
}

// The ids come in ascending order, as the map keeps them.
std::vector<int> FakeScheduler::activeTimers() const {
    std::vector<int> ids;
    for (const auto& [id, timer] : m_timers) ids.push_back(id);
    return ids;
}
