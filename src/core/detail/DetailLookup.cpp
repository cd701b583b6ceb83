#include "core/detail/DetailLookup.h"

#include "core/quote/StockInfo.h"

#include <mutex>

namespace {
bool SameId(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

DetachedThreadCount& TDetailLookup::InFlight() {
    static DetachedThreadCount count;
    return count;
}

TDetailLookup::TDetailLookup(TStockList& list, std::function<void()> arrived, TFetch fetch)
    : FList(list), FArrived(std::move(arrived)),
      FWorker(
          QStringLiteral("TDetailLookup"),
          [fetch = fetch ? std::move(fetch) : TFetch(GetStockInfo)](const QString& id) {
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
    if (!FPending.isEmpty() && SameId(FPending, stockId))
        return TLookupState::Loading;
    if (!FFailed.isEmpty() && SameId(FFailed, stockId) && FFailedCycle == FCycle)
        return TLookupState::NoData;
    FPending = stockId;
    FWorker.Post(stockId);
    return TLookupState::Loading;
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
    } else {
        FFailed = stockId;
        FFailedCycle = FCycle;
    }
    if (FArrived)
        FArrived();
}
