#pragma once
// Alerts and first-touch notices cross from the quote worker to the main
// thread as copies: the worker queues its own copy under a mutex and a
// queued signal tells the receiver on the main thread to take them. A later
// alert never overwrites an earlier one that has not been taken yet.

#include "core/alerts/RemindMsg.h"

#include <QList>
#include <QObject>
#include <QString>

// A first-touch notice carries what the window lists, so it stays valid when
// the record is removed before the window takes it.
struct TFirstTouchNotice {
    int Direction = 1; // 1 the rise, 0 the fall
    QString id;
    QString Name;
    int Slot = 0; // minute slot 2..242

    bool operator==(const TFirstTouchNotice&) const = default;
};

class TAlertQueue : public QObject {
    Q_OBJECT
public:
    static TAlertQueue& instance();

    // The message box accepts alerts while it exists; until then the alert
    // checks raise nothing at all (and disarm nothing).
    void SetRemindReceiver(bool present);
    bool HasRemindReceiver() const;
    void PostRemind(const TRemindMsg& msg);
    QList<TRemindMsg> TakeReminds();

    // The first-touch window takes notices while it exists; without it the
    // slots are still stored on the records.
    void SetFirstTouchReceiver(bool present);
    bool HasFirstTouchReceiver() const;
    void PostFirstTouch(const TFirstTouchNotice& notice);
    QList<TFirstTouchNotice> TakeFirstTouches();

Q_SIGNALS:
    // Queued to the main thread each time something was posted.
    void remindsQueued();
    void firstTouchesQueued();

private:
    TAlertQueue();
    struct Impl;
    Impl& impl() const;
};
