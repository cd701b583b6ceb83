#pragma once
// The one-shot lookup of a shown security that the watch list lacks. The
// fetch runs on a worker, never on the main thread, so the detail window
// paints "loading" meanwhile instead of freezing for the fetch time-out. A
// record that decoded joins the list under its lock (the quote cycle then
// keeps it up to date); one that did not is not added, and the id is asked
// again at most once per quote cycle.
//
// Main thread only.

#include "core/cycle/IdleRequestWorker.h"
#include "core/quote/StockRec.h"

#include <QString>
#include <functional>
#include <memory>

enum class TLookupState { Ready, Loading, NoData };

class TDetailLookup {
public:
    // Fetches one security's quote; GetStockInfo unless replaced.
    using TFetch = std::function<std::unique_ptr<TStockRec>(const QString& stockId)>;

    // `arrived` runs on the main thread when a lookup ended, found or not.
    TDetailLookup(TStockList& list, std::function<void()> arrived, TFetch fetch = {});

    // Ready when the list holds the id; otherwise starts a lookup unless one
    // is out or this cycle's already failed.
    TLookupState Ensure(const QString& stockId);
    // A quote cycle ended: a failed id may be asked once more.
    void NewCycle() { ++FCycle; }
    bool Busy() const { return FWorker.Busy(); }

    // Counts lookups in flight, for tests that wait on them.
    static DetachedThreadCount& InFlight();

private:
    void Deliver(const QString& stockId, std::shared_ptr<TStockRec> rec);

    TStockList& FList;
    std::function<void()> FArrived;
    QString FPending;
    QString FFailed;
    quint64 FFailedCycle = 0;
    quint64 FCycle = 1;
    TIdleRequestWorker<QString, std::shared_ptr<TStockRec>> FWorker;
};
