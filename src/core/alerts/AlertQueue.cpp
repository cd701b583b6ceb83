/*
 * Implements the alert queue singleton: one main-thread queue per message kind, plus two receiver
 * flags that the posting side checks first. Each Post hands its queue the item, this object and a
 * callback that emits the matching signal. Each Take drains everything queued so far.
 */
#include "core/alerts/AlertQueue.h"

#include "core/util/MainThreadQueue.h"

#include <atomic>

struct TAlertQueue::Impl {
    TMainThreadQueue<TRemindMsg> reminds;
    TMainThreadQueue<TFirstTouchNotice> firstTouches;
    std::atomic_bool remindReceiver{false};
    std::atomic_bool firstTouchReceiver{false};
};

TAlertQueue::TAlertQueue() {
    // The constructor moves the object to the main thread, whichever thread first calls
    // instance().
    MoveToMainThread(this);
}

TAlertQueue& TAlertQueue::instance() {
    static TAlertQueue queue;
    return queue;
}

TAlertQueue::Impl& TAlertQueue::impl() const {
    // The state is a separate function-local static shared by every call of impl(). It is built on
    // first use under the language's thread-safe static initialization.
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
    impl().reminds.Post(msg, this, [this] { Q_EMIT remindsQueued(); });
}

QList<TRemindMsg> TAlertQueue::TakeReminds() {
    return impl().reminds.TakeAll();
}

void TAlertQueue::SetFirstTouchReceiver(bool present) {
    impl().firstTouchReceiver = present;
}

bool TAlertQueue::HasFirstTouchReceiver() const {
    return impl().firstTouchReceiver;
}

void TAlertQueue::PostFirstTouch(const TFirstTouchNotice& notice) {
    impl().firstTouches.Post(notice, this, [this] { Q_EMIT firstTouchesQueued(); });
}

QList<TFirstTouchNotice> TAlertQueue::TakeFirstTouches() {
    return impl().firstTouches.TakeAll();
}
