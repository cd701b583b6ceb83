#include "core/alerts/AlertQueue.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <utility>

struct TAlertQueue::Impl {
    QMutex mutex;
    QList<TRemindMsg> reminds;
    QList<TFirstTouchNotice> firstTouches;
    std::atomic_bool remindReceiver{false};
    std::atomic_bool firstTouchReceiver{false};
};

TAlertQueue::TAlertQueue() {
    // The receivers drain on the main thread, so the notifications must land
    // there even when the quote worker is the first to post.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

TAlertQueue& TAlertQueue::instance() {
    static TAlertQueue queue;
    return queue;
}

TAlertQueue::Impl& TAlertQueue::impl() const {
    static Impl state;
    return state;
}

void TAlertQueue::SetRemindReceiver(bool present) {
    impl().remindReceiver = present;
}

bool TAlertQueue::HasRemindReceiver() const {
    return impl().remindReceiver;
}

void TAlertQueue::PostRemind(const TRemindMsg& msg) {
    {
        QMutexLocker lock(&impl().mutex);
        impl().reminds.append(msg);
    }
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT remindsQueued(); }, Qt::QueuedConnection);
}

QList<TRemindMsg> TAlertQueue::TakeReminds() {
    QMutexLocker lock(&impl().mutex);
    return std::exchange(impl().reminds, {});
}

void TAlertQueue::SetFirstTouchReceiver(bool present) {
    impl().firstTouchReceiver = present;
}

bool TAlertQueue::HasFirstTouchReceiver() const {
    return impl().firstTouchReceiver;
}

void TAlertQueue::PostFirstTouch(const TFirstTouchNotice& notice) {
    {
        QMutexLocker lock(&impl().mutex);
        impl().firstTouches.append(notice);
    }
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT firstTouchesQueued(); }, Qt::QueuedConnection);
}

QList<TFirstTouchNotice> TAlertQueue::TakeFirstTouches() {
    QMutexLocker lock(&impl().mutex);
    return std::exchange(impl().firstTouches, {});
}
