#include "core/detail/DetailFigures.h"

#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <mutex>

namespace {
// No market trades 10^15 shares; a garbled feed's quantity beyond that is
// held there, so sums, differences and the ratio's x 100 stay in 64 bits.
qint64 Qty(const QString& text) {
    constexpr qint64 kBound = 1'000'000'000'000'000;
    return std::clamp(StrToInt64Def(text.trimmed(), 0), -kBound, kBound);
}
} // namespace

QString OrderRatioText(const TStockRec& rec) {
    const qint64 b = Qty(rec.Buy1Qty) + Qty(rec.Buy2Qty) + Qty(rec.Buy3Qty);
    const qint64 s = Qty(rec.Sell1Qty) + Qty(rec.Sell2Qty) + Qty(rec.Sell3Qty);
    if (b + s == 0)
        return QStringLiteral("0");
    // Integer division truncates toward zero, as the ratio wants.
    return QString::number((b - s) * 100 / (b + s)) + QLatin1Char('%');
}

QString OrderDiffText(const TStockRec& rec) {
    return QString::number(Qty(rec.OutQty) - Qty(rec.InQty));
}

QString QtyAmountText(const QString& qty) {
    return FormatAmount(double(Qty(qty)));
}

QString WithShownStock(const QString& fetchList, const QString& shown) {
    const QString id = shown.trimmed().toLower();
    if (id.isEmpty())
        return fetchList;
    for (const QStringView token : QStringView(fetchList).split(QLatin1Char(',')))
        if (token.compare(id, Qt::CaseInsensitive) == 0)
            return fetchList;
    QString list = fetchList;
    if (!list.isEmpty() && !list.endsWith(QLatin1Char(',')))
        list += QLatin1Char(',');
    return list + id + QLatin1Char(',');
}

bool CopyShownRecord(const TStockList& list, const QString& stockId, TStockRec& out) {
    std::lock_guard lock(list.mutex());
    const TStockRec* rec = list.FindByStockID(stockId);
    if (!rec)
        return false;
    out = *rec;
    return true;
}
