/*
 * Runs repeating timers, posted calls and delayed calls on the Qt event loop, and tells local and
 * elapsed time. m_context ties the work together: it owns the QTimers and is the receiver of
 * queued calls, so destroying it cancels whatever has not run yet. A timeout carries only the
 * timer's id to tick(), which looks up the callback held in m_timers at that moment.
 */
#include "qt/qt_scheduler.h"

#include <QDate>
#include <QDateTime>
#include <QMetaObject>
#include <QTime>

#include <algorithm>

QtScheduler::QtScheduler() : m_context(std::make_unique<QObject>()) {
    m_clock.start();
}

QtScheduler::~QtScheduler() = default;

void QtScheduler::setTimer(int id, int intervalMs, std::function<void()> onTick) {
    Timer& entry = m_timers[id];
    if (!entry.timer) {
        // Timers are kept (only stopped) once made, so a callback may kill or restart its own
        // timer while the timer is still delivering the tick.
        entry.timer = new QTimer(m_context.get());
        entry.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(entry.timer, &QTimer::timeout, m_context.get(), [this, id] { tick(id); });
    }
    entry.onTick = std::move(onTick);
    // Starting a running timer begins its interval afresh. A negative interval counts as 0, which
    // fires on each pass of the event loop.
    entry.timer->start(std::max(0, intervalMs));
}

void QtScheduler::killTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return;
    it->second.timer->stop();
    // Releases whatever the callback captured, although the map entry and its QTimer stay for
    // reuse.
    it->second.onTick = nullptr;
}

bool QtScheduler::isTimerActive(int id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second.timer->isActive();
}

void QtScheduler::tick(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end() || !it->second.timer->isActive() || !it->second.onTick) return;
    // A copy, since the callback may replace or kill its own timer.
    const std::function<void()> call = it->second.onTick;
    call();
}

void QtScheduler::post(std::function<void()> call) {
    if (!call) return;
    // Queued even on the same thread, so the call runs only after the current code has returned to
    // the event loop.
    QMetaObject::invokeMethod(m_context.get(), [call = std::move(call)] { call(); }, Qt::QueuedConnection);
}

void QtScheduler::singleShot(int delayMs, std::function<void()> call) {
    if (!call) return;
    QTimer::singleShot(std::max(0, delayMs), Qt::PreciseTimer, m_context.get(), [call = std::move(call)] { call(); });
}

LocalDateTime QtScheduler::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime tm = t.time();
    return LocalDateTime{d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()};
}

uint64_t QtScheduler::tickCountMs() const {
    // Counts from the start() in the constructor.
    return static_cast<uint64_t>(std::max<qint64>(0, m_clock.elapsed()));
}
