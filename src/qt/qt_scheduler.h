#pragma once
// Scheduler on the Qt event loop: QTimer per timer id, queued invocations for posted calls.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

#include "platform/scheduler.h"

class QtScheduler : public Scheduler {
public:
    // Timers and pending calls belong to this object; destroying it drops them. Everything runs
    // on the thread that creates it.
    QtScheduler();
    ~QtScheduler() override;

    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    void setTimer(int id, int intervalMs, std::function<void()> onTick) override;
    void killTimer(int id) override;
    bool isTimerActive(int id) const override;
    void post(std::function<void()> call) override;
    void singleShot(int delayMs, std::function<void()> call) override;
    LocalDateTime now() const override;
    uint64_t tickCountMs() const override;

private:
    struct Timer {
        QTimer* timer = nullptr;  // child of m_context
        std::function<void()> onTick;
    };
    void tick(int id);

    std::unique_ptr<QObject> m_context;
    std::map<int, Timer> m_timers;
    QElapsedTimer m_clock;
};
