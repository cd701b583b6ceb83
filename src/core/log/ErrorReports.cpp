/*
 * Queues (Where, Msg) error reports from any thread for the main thread to drain, through a
 * TMainThreadQueue held in a function-local Impl apart from the singleton object.
 */
#include "core/log/ErrorReports.h"

#include "core/util/MainThreadQueue.h"

#include <atomic>

struct ErrorReportQueue::Impl {
    TMainThreadQueue<TErrMsg> reports;
    std::atomic_bool accepting{false};
};

ErrorReportQueue::ErrorReportQueue() {
    MoveToMainThread(this);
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

// The accepting flag is atomic, so any thread may read it without a lock. Reports sent before
// setAccepting(true) are dropped, and each accepted one asks for reportsQueued.
void ErrorReportQueue::post(const QString& where, const QString& msg) {
    if (!accepting())
        return;
    impl().reports.Post(TErrMsg{where, msg}, this, [this] { Q_EMIT reportsQueued(); });
}

QList<TErrMsg> ErrorReportQueue::drain() {
    return impl().reports.TakeAll();
}

void PostErrMsg(const QString& where, const QString& msg) {
    ErrorReportQueue::instance().post(where, msg);
}
