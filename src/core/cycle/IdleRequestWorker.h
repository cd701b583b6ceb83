#pragma once
// The one shape of a side window's fetch: a request goes in, a worker thread
// fetches and parses it, and the parsed result is handed over on the main
// thread. How to use it, for a window or model that lives on the main thread:
//
//   struct TDayShapeRequest { QString StockID; };
//   TDayShape ParseDayShape(const QString& reply);      // pure: no I/O, tested alone
//
//   TIdleRequestWorker<TDayShapeRequest, TDayShape> FWorker{
//       QStringLiteral("TThrdDayShape"),
//       [](const TDayShapeRequest& r) {                  // worker thread
//           return ParseDayShape(GetUrlText(DayShapeUrl(r.StockID), QStringLiteral("UTF8"), tag));
//       },
//       [this](const TDayShapeRequest& r, TDayShape shape) { Show(r, std::move(shape)); }};
//
//   FWorker.Post({id});  // shown, security changed, timer tick
//   FWorker.Cancel();    // hidden: no result arrives any more, the worker idles
//   FWorker.Busy();      // a result is still to come
//
// The rules it keeps:
// - The fetch runs on the worker thread with its own copy of the request; it
//   must not reach windows, the owner, or the watch list's rows unlocked.
//   Keep parsing in pure functions so it is tested without a thread.
// - The delivery runs on the main thread, only while the worker object
//   exists, only for the newest request, and never once shut-down began
//   (AppClosing). It is posted, so the worker never waits for the main thread.
// - A request posted while another waits or is being fetched makes that one
//   stale: its thread finishes it on its own (its result is dropped) and
//   ends, and a fresh thread takes the new request, so a slow answer never
//   holds up a newer one.
// - Every thread is in WorkerThreads(): shut-down's one bounded
//   TerminateAll wakes the idle ones and waits for the busy ones. The
//   owner's destructor never blocks on a fetch.
// - Busy() is kept on the main thread: true from Post until the newest
//   request's result was handed over or Cancel was called. The worker turns
//   idle in the same step that hands the result over, just before the
//   delivery runs, so a delivery may post again, and a request checked
//   against Busy() in between is never lost. A request whose fetch gives no
//   result to hand over still turns the worker idle on the main thread.
// - An optional counter, shared by every worker of one kind, counts requests
//   from Post until their result was posted or dropped (tests wait on it).

#include "core/util/DetachedThreadCount.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class TIdleRequestThread;

// The part of TIdleRequestWorker that does not depend on the types.
class TIdleRequestCore {
public:
    using THandOver = std::function<void()>;
    // Runs on the worker; returns what runs on the main thread (or nothing).
    using TJob = std::function<THandOver()>;

    TIdleRequestCore(QString name, DetachedThreadCount* inFlight);
    ~TIdleRequestCore();
    TIdleRequestCore(const TIdleRequestCore&) = delete;
    TIdleRequestCore& operator=(const TIdleRequestCore&) = delete;

    // Main thread.
    void Start(TJob job);
    void Cancel();
    // The newest request's result is still to be handed over.
    bool Busy() const;

private:
    TIdleRequestThread& Thread();

    QString FName;
    DetachedThreadCount* FInFlight;
    TIdleRequestThread* FThread = nullptr; // owned; handed to Dispose when abandoned
    std::unique_ptr<QObject> FGuard;       // deliveries run only while it exists
    struct TProgress {
        quint64 Newest = 0;   // the sequence number of the newest request
        quint64 Answered = 0; // the newest one handed over or cancelled
    };
    std::shared_ptr<TProgress> FProgress; // read and written on the main thread only
};

template <class TRequest, class TResult> class TIdleRequestWorker {
public:
    using TFetch = std::function<TResult(const TRequest& request)>;
    using TDeliver = std::function<void(const TRequest& request, TResult result)>;

    TIdleRequestWorker(QString name, TFetch fetch, TDeliver deliver, DetachedThreadCount* inFlight = nullptr)
        : FCore(std::move(name), inFlight), FFetch(std::move(fetch)), FDeliver(std::move(deliver)) {}

    void Post(TRequest request) {
        FCore.Start([fetch = FFetch, deliver = FDeliver,
                     given = std::move(request)]() -> TIdleRequestCore::THandOver {
            auto result = std::make_shared<TResult>(fetch(given));
            return [deliver, given, result] { deliver(given, std::move(*result)); };
        });
    }
    void Cancel() { FCore.Cancel(); }
    bool Busy() const { return FCore.Busy(); }

private:
    TIdleRequestCore FCore;
    TFetch FFetch;
    TDeliver FDeliver;
};
