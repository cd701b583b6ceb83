#pragma once
// Runs screening queries off the main thread for the screener window. Typing
// in a bound field waits for a pause (debounce) before asking, and only the
// reply to the latest request is delivered: an older reply that arrives late
// is dropped.

#include "core/screener/ScreenQuery.h"

#include <QObject>
#include <QTimer>

class TScreenRunner : public QObject {
    Q_OBJECT
public:
    explicit TScreenRunner(QObject* parent = nullptr, int debounceMs = 300);

    // Starts the query once no other request came for the debounce time.
    void RequestDebounced(const QString& condition, int page, int pageSize);
    // Starts the query now; any reply still out for an earlier one is dropped.
    void Request(const QString& condition, int page, int pageSize);
    // Drops every reply still out (the condition was cleared).
    void Cancel();

Q_SIGNALS:
    // ok is false when the fetch failed or the reply was not one (the reply is
    // then empty, and the error went to the run log).
    void finished(const TScreenReply& reply, bool ok, const QString& condition);

private:
    QTimer FDebounce;
    QString FCondition;
    int FPage = 1;
    int FPageSize = kScreenDefaultPageSize;
    quint64 FLatest = 0;

    void Deliver(quint64 generation, const TScreenReply& reply, bool ok, const QString& condition);
};
