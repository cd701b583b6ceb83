/*
 * Turns quote records into a portfolio. HoldingOf values one record from its stored cost record
 * and its live prices. PortfolioOf sums those holdings and keeps the first record of each id. The
 * list overload holds the list's lock for the whole pass, which HoldingOf needs from its caller.
 */
#include "core/quote/Portfolio.h"

#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"

#include <QSet>
#include <mutex>

bool HoldingOf(const TStockRec& rec, THolding& holding) {
    const QString& id = rec.StockID();
    if (!id.startsWith(QLatin1String("sh"), Qt::CaseInsensitive) &&
        !id.startsWith(QLatin1String("sz"), Qt::CaseInsensitive))
        return false;
    TStockCost cost;
    if (!rec.HoldingCost(cost))
        return false;
    // Reset first, so that DayProfit (set only when there is a previous close) keeps nothing from
    // an earlier call on the same holding.
    holding = THolding();
    holding.StockID = rec.StockID();
    holding.StockName = rec.StockName;
    holding.Qty = cost.BuyQry;
    holding.PrevClose = StrToFloatDef(rec.YesterdayLastPrice, 0);
    holding.Price = StrToFloatDef(rec.CurrentPrice, 0);
    // A security without a trade today is worth yesterday's close and made nothing.
    if (holding.Price <= 0)
        holding.Price = holding.PrevClose;
    holding.MarketValue = holding.Qty * holding.Price;
    if (holding.PrevClose > 0)
        holding.DayProfit = holding.Qty * (holding.Price - holding.PrevClose);
    holding.P_LAmt = cost.P_LAmt;
    return true;
}

TPortfolio PortfolioOf(const QList<const TStockRec*>& records) {
    TPortfolio portfolio;
    QSet<QString> seen;
    for (const TStockRec* rec : records) {
        THolding holding;
        if (!rec || !HoldingOf(*rec, holding))
            continue;
        // Ids are compared lower-cased, so "SH600000" and "sh600000" count once, and only the
        // first of them is summed.
        const QString key = holding.StockID.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        portfolio.MarketValue += holding.MarketValue;
        portfolio.DayProfit += holding.DayProfit;
        portfolio.P_LAmt += holding.P_LAmt;
        portfolio.Rows.push_back(std::move(holding));
    }
    return portfolio;
}

TPortfolio PortfolioOf(const TStockList& list) {
    // The lock is held until PortfolioOf returns, because the records are read through raw
    // pointers.
    std::lock_guard lock(list.mutex());
    QList<const TStockRec*> records;
    records.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        records.append(list.At(i));
    return PortfolioOf(records);
}
