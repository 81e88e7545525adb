#pragma once
// Window timers, posted calls and the clock. Everything runs on the one user-interface thread;
// a callback never runs inside the call that scheduled it.

#include <cstdint>
#include <functional>

struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Starts, or restarts with a new interval, the periodic timer of an id.
    virtual void setTimer(int id, int intervalMs, std::function<void()> onTick) = 0;
    virtual void killTimer(int id) = 0;
    virtual bool isTimerActive(int id) const = 0;
    // Runs the call once control is back in the event loop.
    virtual void post(std::function<void()> call) = 0;
    virtual void singleShot(int delayMs, std::function<void()> call) = 0;
    virtual LocalDateTime now() const = 0;
    // Milliseconds since an arbitrary start, never going back.
    virtual uint64_t tickCountMs() const = 0;
};
