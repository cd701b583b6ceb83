#pragma once
// Values made on worker threads cross to the main thread as copies: the
// worker queues its copy under a mutex and a queued call tells the receiver
// on its own thread to take them. A later value never overwrites an earlier
// one that has not been taken yet.

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <utility>

template <class T> class TMainThreadQueue {
public:
    // Queues a copy, then runs `notify` on `receiver`'s thread.
    template <class Notify> void Post(T value, QObject* receiver, Notify notify) {
        {
            QMutexLocker lock(&FMutex);
            FValues.append(std::move(value));
        }
        QMetaObject::invokeMethod(receiver, std::move(notify), Qt::QueuedConnection);
    }

    // Every queued value, oldest first.
    QList<T> TakeAll() {
        QMutexLocker lock(&FMutex);
        return std::exchange(FValues, {});
    }

private:
    QMutex FMutex;
    QList<T> FValues;
};

// A program-wide receiver may first be reached from a worker; its queued
// notifications must still land on the main thread.
inline void MoveToMainThread(QObject* receiver) {
    if (auto* app = QCoreApplication::instance(); app && receiver->thread() != app->thread())
        receiver->moveToThread(app->thread());
}
