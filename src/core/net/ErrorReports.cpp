/*
 * Queues error reports from any thread under a mutex and tells the main thread about them through
 * a queued reportsQueued signal; the main thread then takes them with drain. The mutex, the list
 * and the accepting flag live in a function-local static Impl, apart from the singleton object.
 */
#include "core/net/ErrorReports.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <utility>

struct ErrorReportQueue::Impl {
    QMutex mutex;
    QList<TErrMsg> reports;
    std::atomic_bool accepting{false};
};

ErrorReportQueue::ErrorReportQueue() {
    // The owner drains on the main thread, so notifications must land there
    // even when a worker is the first to report.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

ErrorReportQueue& ErrorReportQueue::instance() {
    static ErrorReportQueue queue;
    return queue;
}

ErrorReportQueue::Impl& ErrorReportQueue::impl() const {
    static Impl state;
    return state;
}

void ErrorReportQueue::setAccepting(bool on) {
    impl().accepting = on;
}

bool ErrorReportQueue::accepting() const {
    return impl().accepting;
}

void ErrorReportQueue::post(const QString& where, const QString& msg) {
    if (!accepting())
        return;
    {
        QMutexLocker lock(&impl().mutex);
        impl().reports.append(TErrMsg{where, msg});
    }
    // Queued to this object, which the constructor moved to the application's thread, so the
    // signal is emitted there after the lock is released.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT reportsQueued(); }, Qt::QueuedConnection);
}

QList<TErrMsg> ErrorReportQueue::drain() {
    QMutexLocker lock(&impl().mutex);
    // The list is swapped for an empty one under the lock, so a post that comes in during the
    // drain lands in the next one.
    return std::exchange(impl().reports, {});
}

void PostErrMsg(const QString& where, const QString& msg) {
    ErrorReportQueue::instance().post(where, msg);
}
