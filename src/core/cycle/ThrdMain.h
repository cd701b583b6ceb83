#pragma once
// The quote worker: one cycle per GetData, idle in between. A cycle takes the
// grid's fetch list on the main thread, requests and decodes every market
// group into the list, sets DataReady and then runs the completion callback on
// the main thread while it waits. Cycles never overlap.

#include "core/cycle/QuoteRequests.h"
#include "core/cycle/WorkerThreads.h"

#include <functional>

class TStockList;

using TThearFinishedEventStr = std::function<void(const QString& text)>;

class TThrdMain final : public TWorkerThread {
public:
    // The identifiers to fetch, "," separated (the grid model's GetStockIDsForUrl).
    using TFetchListProvider = std::function<QString()>;
    // Sends one request and decodes its reply; SendGroupRequest unless replaced.
    using TGroupSender = std::function<void(TStockList& list, const TQuoteRequest& request)>;

    // Starts the worker idle and registers it in WorkerThreads(). The provider
    // and every completion callback run on the thread of mainContext; when that
    // object is destroyed they are no longer called.
    TThrdMain(TStockList& list, QObject* mainContext, TFetchListProvider provider, TGroupSender sender = {});
    ~TThrdMain() override;

    // Starts exactly one cycle; false (and nothing started) when a cycle is still
    // running or the worker is stopping. The test and the start are one step.
    bool GetData(TThearFinishedEventStr finished);
    bool IsIdle() const;
    // Called on the worker thread whenever a cycle has ended, with or without a
    // completion (an empty fetch list runs none), once the worker is idle again.
    void SetCycleEnded(std::function<void()> ended);

protected:
    void run() override;

private:
    void DoGetData(const TThearFinishedEventStr& finished);
    bool SendAll(const QList<TQuoteRequest>& requests);

    TStockList& FMainStockLst;
    TFetchListProvider FProvider;
    TGroupSender FSender;
    // Guarded by the worker's signal lock.
    bool FBusy = false;
    TThearFinishedEventStr FThearFinishedEvent;
    std::function<void()> FCycleEnded;
};
