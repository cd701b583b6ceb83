/*
 * Runs quote cycles on a long-lived worker thread. GetData marks the worker busy and stores the
 * completion under the signal lock. run waits for that flag, runs DoGetData without the lock, then
 * clears the flag and calls the cycle-ended hook. DoGetData reads the fetch list on the main
 * thread, plans the requests and hands them one by one to the sender.
 */
#include "core/cycle/ThrdMain.h"

#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/util/TextRoutines.h"

#include <exception>

TThrdMain::TThrdMain(TStockList& list, QObject* mainContext, TFetchListProvider provider, TGroupSender sender)
    : TWorkerThread(QStringLiteral("TThrdMain")), FMainStockLst(list), FProvider(std::move(provider)),
      FSender(sender ? std::move(sender) : TGroupSender(SendGroupRequest)) {
    SetMainContext(mainContext);
    start();
}

TThrdMain::~TThrdMain() {
    stopAndJoin();
}

bool TThrdMain::GetData(TThearFinishedEventStr finished) {
    auto lock = lockSignal();
    // The test and the set happen under one lock, so two callers cannot both start a cycle.
    if (FBusy || stopRequestedLocked())
        return false;
    FBusy = true;
    FThearFinishedEvent = std::move(finished);
    notify();
    return true;
}

bool TThrdMain::IsIdle() const {
    auto lock = lockSignal();
    return !FBusy;
}

void TThrdMain::SetCycleEnded(std::function<void()> ended) {
    auto lock = lockSignal();
    FCycleEnded = std::move(ended);
}

void TThrdMain::run() {
    for (;;) {
        TThearFinishedEventStr finished;
        {
            auto lock = lockSignal();
            // When waitUntil returns false the thread ends. The callback is copied so DoGetData
            // runs without the lock, which keeps GetData and IsIdle from waiting on the network.
            if (!waitUntil(lock, [this] { return FBusy; }))
                return;
            finished = FThearFinishedEvent;
        }
        DoGetData(finished);
        std::function<void()> ended;
        {
            auto lock = lockSignal();
            // The flag is cleared before ended runs, so the hook sees an idle worker and a GetData
            // call from it can succeed.
            FBusy = false;
            FThearFinishedEvent = nullptr;
            ended = FCycleEnded;
        }
        if (ended)
            ended();
    }
}

void TThrdMain::DoGetData(const TThearFinishedEventStr& finished) {
    try {
        QString ids;
        // The grid model belongs to the main thread, so the list is read there.
        if (!FProvider || !CallOnMainThread([&] { ids = FProvider(); }))
            return;
        if (TrimText(ids).isEmpty())
            return;
        // DataReady is set whenever requests were planned and no stop came, but the completion
        // runs only when at least one request was sent.
        const bool sent = SendAll(PlanQuoteRequests(ids));
        if (stopRequested())
            return;
        DataReady = true;
        if (sent && finished)
            CallOnMainThread([&] { finished(QString()); });
    } catch (const std::exception& e) {
        PostErrMsg(QStringLiteral("TThrdMain.DoGetData"), QString::fromUtf8(e.what()));
    }
}

bool TThrdMain::SendAll(const QList<TQuoteRequest>& requests) {
    bool sent = false;
    for (const TQuoteRequest& request : requests) {
        // A stop or application close between requests ends the loop; requests already sent keep
        // their decoded data.
        if (AppClosing || stopRequested())
            break;
        FSender(FMainStockLst, request);
        sent = true;
    }
    return sent;
}
