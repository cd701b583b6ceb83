#pragma once
// The one-shot lookup of a shown security that the watch list lacks. The
// fetch runs on a worker, never on the main thread, so the detail window
// paints "loading" meanwhile instead of freezing for the fetch time-out. A
// record that decoded joins the list under its lock (the quote cycle then
// keeps it up to date); one that did not is not added, and the id is asked
// again after a pause that doubles with each failure (2 s up to 5 min), or at
// once when the quote cycle answers again after failing. An outage thus
// costs a few requests and run-log lines an hour, not one per cycle.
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
    // Milliseconds on a clock that never goes back; a steady clock unless replaced.
    using TClock = std::function<qint64()>;

    static constexpr qint64 kFirstPauseMs = 2000;
    static constexpr qint64 kLongestPauseMs = 5 * 60 * 1000;

    // `arrived` runs on the main thread when a lookup ended, found or not.
    TDetailLookup(TStockList& list, std::function<void()> arrived, TFetch fetch = {}, TClock clock = {});

    // Ready when the list holds the id; otherwise starts a lookup unless one
    // is out or the id failed and its pause has not passed.
    TLookupState Ensure(const QString& stockId);
    // A quote cycle ended; `answered` false when its requests failed. The first
    // answered cycle after failed ones ends the pause of a failed id.
    void CycleEnded(bool answered);
    bool Busy() const { return FWorker.Busy(); }

    // Counts lookups in flight, for tests that wait on them.
    static DetachedThreadCount& InFlight();

private:
    void Deliver(const QString& stockId, std::shared_ptr<TStockRec> rec);

    TStockList& FList;
    std::function<void()> FArrived;
    TClock FClock;
    QString FPending;
    QString FFailed;
    qint64 FPauseMs = 0;
    qint64 FRetryAt = 0;
    bool FCycleFailing = false;
    TIdleRequestWorker<QString, std::shared_ptr<TStockRec>> FWorker;
};
