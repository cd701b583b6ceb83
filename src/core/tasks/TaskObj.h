#pragma once
// One piece of background work for the task queue (TThrdTaskDo). A task is
// handed to the queue, which owns it from then on and frees it after running
// it, or unrun when the program ends first.

#include <QObject>
#include <QPointer>
#include <QString>

class TTaskObj {
public:
    // vMainhWnd: the window that takes the task's results (may be null).
    // vPara: the task's parameter text, e.g. a JSON object naming a security.
    TTaskObj(QObject* vMainhWnd, QString vPara);
    virtual ~TTaskObj();
    TTaskObj(const TTaskObj&) = delete;
    TTaskObj& operator=(const TTaskObj&) = delete;

    const QString& Para() const { return FPara; }
    QObject* MainWnd() const { return FMainhWnd.data(); }

    // Runs on the queue's thread. The base does nothing; a subclass does the
    // work and may throw: the queue reports the error and goes on.
    virtual void Execute(const QString& vData);

protected:
    // Results travel to the window through a queued call; they are dropped
    // when the window is gone by the time the call would run.
    QPointer<QObject> FMainhWnd;
    QString FPara;
};
