#pragma once
// Error reports of workers and fetches travel to the main thread intact:
// each (Where, Msg) pair is queued, and the queue's owner drains it there.

#include <QList>
#include <QObject>
#include <QString>

struct TErrMsg {
    QString Where;
    QString Msg;
};

class ErrorReportQueue : public QObject {
    Q_OBJECT
public:
    static ErrorReportQueue& instance();

    // Before a main window accepts reports they are dropped.
    void setAccepting(bool on);
    bool accepting() const;

    void post(const QString& where, const QString& msg);
    // Takes every queued report, oldest first. Main thread.
    QList<TErrMsg> drain();

Q_SIGNALS:
    // Emitted (queued to this object's thread) whenever a report was queued.
    void reportsQueued();

private:
    ErrorReportQueue();
    struct Impl;
    Impl& impl() const;
};

void PostErrMsg(const QString& where, const QString& msg);
