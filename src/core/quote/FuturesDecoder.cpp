// The futures reply: the first double-quoted item is the quote (comma
// separated); after the key "extendedFutures" come the order book and the
// recent trades as two more double-quoted items.

#include "core/AppGlobals.h"
#include "core/quote/DecodeText.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <mutex>

using namespace decode;

namespace {
// FillFuturesFields indexes the split quote directly, so a shorter list is rejected before any
// field is read.
constexpr int kFuturesMinFields = 28; // the last field read is 27, the time stamp
// Serves as both the opening and the closing delimiter for GetBetween.
const QString kQuote = QStringLiteral("\"");

struct FuturesParts {
    QString quote, book, trades;
};

// Without the key, book and trades stay empty, and the fill steps then leave the record's book and
// trade entries as they were.
FuturesParts SplitFuturesReply(const QString& text) {
    FuturesParts p;
    p.quote = GetBetween(text, kQuote, kQuote);
    static const QString key = QStringLiteral("extendedFutures");
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return p;
    // Skips the key and the one character after it before the book item is searched for.
    QString rest = text.mid(at + key.size() + 1);
    p.book = GetBetween(rest, kQuote, kQuote);
    // This is the boundary between two adjacent quoted items; two characters on lands on the
    // opening quote of the trade list.
    const qsizetype next = rest.indexOf(QStringLiteral("\",\""));
    if (next >= 0)
        p.trades = GetBetween(rest.mid(next + 2), kQuote, kQuote);
    return p;
}

// The caller guarantees at least kFuturesMinFields entries. The amount in f[8] is multiplied by
// 10000 before FormatAmount.
void FillFuturesFields(TStockRec& r, const QStringList& f) {
    r.StockName = Shown(f[1]);
    r.YesterdayLastPrice = PriceText(f[3]);
    r.TodayStartPrice = PriceText(f[4]);
    r.CurrentPrice = PriceText(f[5]);
    r.TopPrice = PriceText(f[6]);
    r.LowPrice = PriceText(f[7]);
    r.DealAmt = FormatAmount(double(StrToInt64Def(f[8], 0)) * 10000);
    r.DealQty = FormatAmount(double(StrToInt64Def(f[9], 0)));
    // When the previous close reads as zero, the change fields are set to "0" and "0.00%" instead
    // of the feed's values.
    const bool noPreviousClose = StrToFloatDef(r.YesterdayLastPrice, 0) == 0;
    r.UpDownAmt = noPreviousClose ? QStringLiteral("0") : PriceText(f[17]);
    r.UpDown = noPreviousClose ? QStringLiteral("0.00%") : Shown(f[18]);
    r.InQty = Shown(f[21]);
    r.OutQty = Shown(f[22]);
    PutStamp(r.Day, r.Time, f[27]);
    // This runs after the change fields are set, so a zero price falls back to the previous close
    // without affecting them.
    if (StrToFloatDef(r.CurrentPrice, 0) == 0)
        r.CurrentPrice = r.YesterdayLastPrice;
}

// The book is "|"-separated groups of "price,qty": group 0 fills the best sell, group 1 the best
// buy. A missing or empty group leaves its two fields unchanged.
void FillFuturesBook(TStockRec& r, const QString& book) {
    const QStringList groups = book.split(QLatin1Char('|'));
    const auto fill = [&](int g, QString& price, QString& qty) {
        if (g >= groups.size() || groups[g].isEmpty())
            return;
        const QStringList pq = groups[g].split(QLatin1Char(','));
        price = PriceText(pq.value(0));
        qty = Shown(pq.value(1));
    };
    fill(0, r.Sell1Price, r.Sell1Qty);
    fill(1, r.Buy1Price, r.Buy1Qty);
}

// The list is taken by value because NextToken consumes it. Existing entries are filled in order
// and none are added. An empty entry, or the application closing, stops the loop and leaves later
// entries as they were.
void FillFuturesTrades(TBSDetailList& trades, QString list) {
    for (TBSDetail& d : trades) {
        if (AppClosing.load(std::memory_order_relaxed))
            return;
        QString entry;
        NextToken(list, QLatin1Char('|'), entry);
        if (entry.isEmpty())
            return;
        const QStringList parts = entry.split(QLatin1Char(','));
        d.Time = Shown(parts.value(0));
        d.Price = PriceText(parts.value(1));
        d.Qty = Shown(parts.value(2));
        d.Tag = Shown(parts.value(3));
    }
}
} // namespace

void DecodeFuturesReply(TStockList& list, const QString& text) {
    const FuturesParts parts = SplitFuturesReply(text);
    if (TrimView(parts.quote).isEmpty())
        return;
    const QStringList f = parts.quote.split(QLatin1Char(','));
    if (f.size() < kFuturesMinFields)
        return;
    const QString id = TrimView(f[0]).toString();
    if (id.isEmpty())
        return;
    // On every decode: the alert thresholds are read again, before the lock.
    const TStoredThresholds stored = StoredThresholds(id);
    // The lock covers finding the record and every fill step, so under the list's mutex a record
    // is never seen half-updated by this decode.
    std::lock_guard lock(list.mutex());
    TStockRec* rec = list.FindOrAdd(id);
    rec->SetStockID(id, stored);
    rec->StockCode = id;
    FillFuturesFields(*rec, f);
    FillFuturesBook(*rec, parts.book);
    FillFuturesTrades(rec->BSDetail, parts.trades);
}
