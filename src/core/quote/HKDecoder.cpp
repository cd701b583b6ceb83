// The Hong Kong reply: one double-quoted item per security, each a comma
// separated field list with the order book in field 34.

#include "core/AppGlobals.h"
#include "core/quote/DecodeText.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <mutex>

using namespace decode;

namespace {
constexpr int kHKMinFields = 35; // the last field read is 34, the order book
constexpr int kHKBookGroups = 20;

// The next double-quoted item after pos, advancing pos past it. Walking
// forward gives the same items as cutting each out of the text in turn.
bool NextQuotedItem(QStringView text, qsizetype& pos, QStringView& item) {
    const qsizetype open = text.indexOf(QLatin1Char('"'), pos);
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return false;
    item = text.sliced(open + 1, close - open - 1);
    pos = close + 1;
    return true;
}

void FillHKFields(TStockRec& r, const QStringList& f, const QString& code) {
    r.StockCode = code;
    r.StockName = Shown(f[2]);
    r.TodayStartPrice = PriceText(f[3]);
    r.YesterdayLastPrice = PriceText(f[4]);
    r.CurrentPrice = PriceText(f[5]);
    if (StrToFloatDef(r.CurrentPrice, 0) == 0)
        r.CurrentPrice = r.YesterdayLastPrice;
    const bool noPreviousClose = StrToFloatDef(r.YesterdayLastPrice, 0) == 0;
    r.UpDownAmt = noPreviousClose ? QStringLiteral("0") : PriceText(f[6]);
    r.UpDown = noPreviousClose ? QStringLiteral("0.00%") : Shown(f[7]);
    r.Turnover = Shown(f[8]);
    r.TopPrice = PriceText(f[9]);
    r.LowPrice = PriceText(f[10]);
    r.DealQty = FormatAmount(double(StrToInt64Def(f[11], 0)));
    r.DealQtyEx = Shown(f[11]);
    r.DealAmt = FormatAmount(double(StrToInt64Def(f[12], 0)));
    r.OutQty = Shown(f[15]);
    r.InQty = Shown(f[16]);
    r.PERatio = Shown(f[19]);
    r.BSMarketValue = FormatAmount(StrToFloatDef(f[21], 0));
    r.TotalMarketValue = r.BSMarketValue;
    r.PriceNetAssetRatio = Shown(f[24]);
    PutStamp(r.Day, r.Time, f[27]);
    const QString dash = QStringLiteral("-");
    r.TopLimitPrice = dash;
    r.DownLimitPrice = dash;
    r.VolumeRatio = dash;
}

void FillHKBook(TStockRec& r, QString book) {
    if (book == QLatin1String("-")) // no book: every level shows "-"
        book = RepeatStr(QStringLiteral("-~-~-|"), kHKBookGroups).chopped(1);
    const QStringList groups = book.split(QLatin1Char('|'));
    struct Level {
        int group;
        QString* first;
        QString* second;
    };
    const Level levels[] = {{5, &r.Sell5Price, &r.Sell5Qty},      {6, &r.Sell4Price, &r.Sell4Qty},
                            {7, &r.Sell3Price, &r.Sell3Qty},      {8, &r.Sell2Price, &r.Sell2Qty},
                            {9, &r.Sell1Price, &r.Sell1Qty},      {10, &r.Buy5Price, &r.Buy5Qty},
                            {11, &r.CurSelPrice, &r.CurBuyPrice}, {12, &r.Buy1Price, &r.Buy1Qty},
                            {13, &r.Buy2Price, &r.Buy2Qty},       {14, &r.Buy3Price, &r.Buy3Qty},
                            {15, &r.Buy4Price, &r.Buy4Qty}};
    for (const Level& l : levels) {
        if (l.group >= groups.size())
            return; // a short book leaves the deeper levels as they were
        const QStringList parts = groups[l.group].split(QLatin1Char('~'));
        *l.first = PriceText(parts.value(0));
        // Group 11 holds the best ask and bid prices; the others a price and its quantity.
        *l.second = l.group == 11 ? PriceText(parts.value(1)) : Shown(parts.value(1));
    }
}

// The Hong Kong feed has no trade list: all but the first entry show "-".
void ClearHKTrades(TBSDetailList& trades) {
    const QString dash = QStringLiteral("-");
    for (size_t i = 1; i < trades.size(); ++i)
        trades[i] = {dash, dash, dash, dash, dash, dash};
}
} // namespace

void DecodeHKReply(TStockList& list, const QString& text) {
    qsizetype pos = 0;
    QStringView item;
    while (!AppClosing.load(std::memory_order_relaxed) && NextQuotedItem(text, pos, item)) {
        if (item.isEmpty())
            return;
        const QStringList f = item.toString().split(QLatin1Char(','));
        const QString code = f.size() > 1 ? TrimView(f[1]).toString() : QString();
        if (code.isEmpty())
            return;
        if (f.size() < kHKMinFields)
            continue;
        const QString id = QStringLiteral("HK") + code;
        std::unique_lock lock(list.mutex());
        const TDecodeTarget target = FindOrAddForDecode(list, id, lock);
        TStockRec* rec = target.Rec;
        if (rec->StockID() == QLatin1String("-"))
            rec->SetStockID(id, target.Stored.Thresholds);
        FillHKFields(*rec, f, code);
        FillHKBook(*rec, f[34]);
        ClearHKTrades(rec->BSDetail);
    }
}
