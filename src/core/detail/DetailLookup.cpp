/*
 * Ensure checks the shared list under its lock, then the pending and failed ids, and otherwise
 * posts the id to FWorker. Deliver takes the worker's result: it adds a decoded record to the
 * list, or it records the id as failed with a retry time and a pause that doubles on each failure
 * of the same id. CycleEnded sets that retry time to zero when the quote cycle answers after
 * failing. At most one id is pending and one has failed at a time, and ids are compared
 * case-insensitively.
 */
#include "core/detail/DetailLookup.h"

#include "core/quote/StockInfo.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {
bool SameId(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only differences of these values are used, so the steady clock's epoch does not matter.
qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// A function-local static, so every TDetailLookup shares one counter.
DetachedThreadCount& TDetailLookup::InFlight() {
    static DetachedThreadCount count;
    return count;
}

TDetailLookup::TDetailLookup(TStockList& list, std::function<void()> arrived, TFetch fetch, TClock clock)
    : FList(list), FArrived(std::move(arrived)), FClock(clock ? std::move(clock) : TClock(SteadyMs)),
      FWorker(
          QStringLiteral("TDetailLookup"),
          [fetch = fetch ? std::move(fetch) : TFetch(GetStockInfo)](const QString& id) {
              // The worker's result type is shared_ptr, so the fetch's unique_ptr is converted
              // here.
              return std::shared_ptr<TStockRec>(fetch(id));
          },
          [this](const QString& id, std::shared_ptr<TStockRec> rec) { Deliver(id, std::move(rec)); },
          &InFlight()) {}

TLookupState TDetailLookup::Ensure(const QString& stockId) {
    {
        std::lock_guard lock(FList.mutex());
        if (FList.FindByStockID(stockId))
            return TLookupState::Ready;
    }
    // A repeated Ensure for the pending id returns Loading without posting again. Posting another
    // id replaces FPending, so the earlier lookup's Deliver does not clear it.
    if (!FPending.isEmpty() && SameId(FPending, stockId))
        return TLookupState::Loading;
    if (!FFailed.isEmpty() && SameId(FFailed, stockId) && FClock() < FRetryAt)
        return TLookupState::NoData;
    FPending = stockId;
    FWorker.Post(stockId);
    return TLookupState::Loading;
}

// Cycles that fail, fail, then answer: the answered one sets FRetryAt to 0, so the next Ensure of
// the failed id posts at once. FPauseMs is kept, so a further failure still doubles it.
void TDetailLookup::CycleEnded(bool answered) {
    if (answered && FCycleFailing)
        FRetryAt = 0;
    FCycleFailing = !answered;
}

void TDetailLookup::Deliver(const QString& stockId, std::shared_ptr<TStockRec> rec) {
    if (SameId(FPending, stockId))
        FPending.clear();
    // An unknown id keeps the record's "-": nothing joins the list.
    const bool decoded = rec && rec->StockID() != QLatin1String("-");
    if (decoded) {
        std::lock_guard lock(FList.mutex());
        // The quote cycle may have added it meanwhile.
        if (!FList.FindByStockID(stockId))
            FList.Add(std::make_unique<TStockRec>(std::move(*rec)));
        FFailed.clear();
        FPauseMs = 0;
    } else {
        const bool again = !FFailed.isEmpty() && SameId(FFailed, stockId);
        // Repeated failures of one id give pauses of 2000, 4000, 8000 ms and so on; after 256000
        // the doubled 512000 is held at 300000. A failure of a different id starts again at 2000.
        FPauseMs = again ? std::min(FPauseMs * 2, kLongestPauseMs) : kFirstPauseMs;
        FFailed = stockId;
        FRetryAt = FClock() + FPauseMs;
    }
    if (FArrived)
        FArrived();
}
