/*
 * Copies the watch list's record under its lock, releasing the lock before the one-shot lookup for
 * ids not listed.
 */
#include "core/charts/QuoteRecordCopy.h"

#include "core/quote/StockInfo.h"

#include <mutex>

std::unique_ptr<TStockRec> CopyQuoteRecord(const QString& stockId) {
    {
        std::lock_guard lock(WatchList().mutex());
        if (const TStockRec* rec = WatchList().FindByStockID(stockId))
            return std::make_unique<TStockRec>(*rec);
    }
    return GetStockInfo(stockId);
}
