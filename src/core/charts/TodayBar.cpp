/*
 * Builds today's bar from a live quote and folds it into a day, week or month series.
 * FindBarOfPeriod uses SameBarPeriod to find the bar whose period covers today's date.
 * UpdateTodayBar then refreshes that bar or inserts the new one.
 */
#include "core/charts/TodayBar.h"

#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace {
QString DateDigits(QString d) {
    d.remove(QLatin1Char('-'));
    d.remove(QLatin1Char('/'));
    return d;
}

QDate DateOf(const QString& yyyymmdd) {
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
}

qint64 TruncVolume(double v) {
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // Non-finite or non-positive input gives 0; the cap stays just below the qint64 maximum.
    return qint64(std::min(std::trunc(v), 9.0e18));
}
} // namespace

TDayData GetTodayBar(const TStockRec& rec) {
    TDayData b;
    b.o = StrToFloatDef(rec.TodayStartPrice, 0);
    b.h = StrToFloatDef(rec.TopPrice, 0);
    b.c = StrToFloatDef(rec.CurrentPrice, 0);
    b.l = StrToFloatDef(rec.LowPrice, 0);
    // The indexes' volume reads like "3.2亿".
    b.v = TruncVolume(ParseAmount(rec.DealQty));
    b.d = DateDigits(rec.Day);
    return b;
}

bool SameBarPeriod(const QString& a, const QString& b, const QString& kind) {
    if (kind == QLatin1String("W")) {
        const QDate da = DateOf(a), db = DateOf(b);
        if (!da.isValid() || !db.isValid())
            return a == b;
        // Subtracting dayOfWeek - 1 from the Julian day gives that week's Monday; a Wednesday (day
        // 3) goes back 2 days.
        return da.toJulianDay() - (da.dayOfWeek() - 1) == db.toJulianDay() - (db.dayOfWeek() - 1);
    }
    if (kind == QLatin1String("M"))
        return a.size() == 8 && b.size() == 8 && a.left(6) == b.left(6);
    return a == b;
}

int FindBarOfPeriod(const TDayDataList& list, const QString& date, const QString& kind) {
    for (int i = 0; i < list.Count(); ++i)
        if (SameBarPeriod(list[i].d, date, kind))
            return i;
    return -1;
}

void UpdateTodayBar(TDayDataList& list, const TStockRec& rec, const QString& kind) {
    TDayData today = GetTodayBar(rec);
    const double marketValue = ParseAmount(rec.BSMarketValue);
    const double price = ParseAmount(rec.CurrentPrice);
    // Example: a market value of 1e9 at price 10 gives 1e8, and dividing by 100 gives a TotalV of
    // 1e6.
    const double shares = price > 0 ? marketValue / price / 100 : 0;
    list.TotalV = std::isfinite(shares) && shares > 0 ? qint64(std::min(std::trunc(shares), 9.0e18)) : 0;
    list.StockName = rec.StockName;
    list.NowTime = rec.Day;
    if (today.o == 0 || today.d.isEmpty())
        return;
    const int at = FindBarOfPeriod(list, today.d, kind);
    if (at < 0) {
        auto& items = list.Items();
        const auto pos =
            std::find_if(items.begin(), items.end(), [&](const TDayData& b) { return b.d < today.d; });
        items.insert(pos, std::move(today));
        return;
    }
    TDayData& bar = list[at];
    if (kind != QLatin1String("W") && kind != QLatin1String("M")) {
        bar.o = today.o;
        bar.c = today.c;
        bar.h = today.h;
        bar.l = today.l;
        bar.v = today.v;
        return;
    }
    bar.c = today.c;
    bar.h = std::max(bar.h, today.h);
    // A quote low of 0 is ignored, and a stored low of 0 is replaced rather than kept as the
    // minimum.
    if (today.l > 0)
        bar.l = bar.l > 0 ? std::min(bar.l, today.l) : today.l;
    bar.v = std::max(bar.v, today.v);
}
