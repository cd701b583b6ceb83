// The real-time quote reply of Shanghai and Shenzhen: statements
// v_<id>="f0~f1~...~fN"; separated by ";". This is the decoder of every
// quote cycle, so it reads the reply through views and copies a field only
// when its text changed.

#include "core/AppGlobals.h"
#include "core/quote/DecodeText.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <mutex>

using namespace decode;

namespace {
constexpr int kTradeField = 29;
constexpr int kStampField = 30;
constexpr int kTradeEntries = 6;
constexpr qsizetype kStatementIdLength = 8;

bool IsIdChar(QChar c) {
    return c.isLetterOrNumber() && c.unicode() < 0x80;
}

// Characters 3..10 of the statement (the identifier after "v_"); empty when
// they are not eight ASCII letters and digits, so a garbled statement cannot
// name a record.
QStringView StatementId(QStringView statement) {
    const QStringView id = Cut(statement, 2, kStatementIdLength);
    if (id.size() != kStatementIdLength)
        return {};
    for (QChar c : id)
        if (!IsIdChar(c))
            return {};
    return id;
}

// The text between the first and the last double quote; empty when the
// statement was cut before its closing quote. No field holds a quote, so the
// closing one ends the statement and is looked for from its end: the search
// from the front would read the whole quote once more.
QStringView QuotedText(QStringView statement) {
    const qsizetype open = Find(statement, QLatin1Char('"'));
    if (open < 0)
        return {};
    const qsizetype close = statement.lastIndexOf(QLatin1Char('"'));
    if (close <= open)
        return {};
    return statement.sliced(open + 1, close - open - 1);
}

void PutWhole(QString& dst, QStringView text, qint64 factor = 1) {
    const qint64 whole = StrToInt64Def(Raw(text), 0);
    Joined built;
    if (whole >= 0 && whole <= kWholeAmountLimit / factor && BuildWholeAmount(built, whole * factor))
        Put(dst, built.view());
    else
        dst = FormatAmount(double(whole) * double(factor));
}

// Market values arrive in units of 100 million yuan; the bound is on the yuan.
void PutHundredMillions(QString& dst, QStringView text) {
    if (!IsRealNumberText(text, kMaxFigureIntegerDigits - 8))
        Put(dst, u"-");
    else if (IsShortestSmallDecimal(text))
        Put(dst, (Joined() << text << QChar(u'亿')).view());
    else
        dst = FormatAmount(StrToFloatDef(Raw(text), 0)) + QStringLiteral("亿");
}

// Keeps the feed's text behind a formatted field; true when the field must
// be formatted again: the text differs from the last decode's, or the record
// is decoded for the first time.
bool Changed(QString& raw, QStringView v, bool first) {
    const bool changed = !SameText(raw, Shown(v));
    if (changed)
        Put(raw, v);
    return changed || first;
}

void PutPercent(QString& dst, QStringView v) {
    Put(dst, (Joined() << Shown(v) << QLatin1Char('%')).view());
}

void FillTradesFromField(TBSDetailList& trades, QStringView field) {
    for (TBSDetail& d : trades) {
        const QStringView entry = NextShortToken(field, QLatin1Char('|'));
        if (entry.isEmpty())
            return;
        QStringView parts = entry;
        for (QString* target : {&d.Time, &d.Price, &d.Qty, &d.Tag, &d.Amt, &d.Qty1})
            Put(*target, NextShortToken(parts, QLatin1Char('/')));
    }
}

void FillBook(TStockRec& r, const QuoteFields& f) {
    QString* const bids[] = {&r.Buy1Price, &r.Buy1Qty,   &r.Buy2Price, &r.Buy2Qty,   &r.Buy3Price,
                             &r.Buy3Qty,   &r.Buy4Price, &r.Buy4Qty,   &r.Buy5Price, &r.Buy5Qty};
    QString* const asks[] = {&r.Sell1Price, &r.Sell1Qty,   &r.Sell2Price, &r.Sell2Qty,   &r.Sell3Price,
                             &r.Sell3Qty,   &r.Sell4Price, &r.Sell4Qty,   &r.Sell5Price, &r.Sell5Qty};
    // Prices and quantities alternate, prices first.
    for (int i = 0; i < 10; i += 2) {
        PutPrice(*bids[i], f[9 + i]);
        Put(*bids[i + 1], f[10 + i]);
        PutPrice(*asks[i], f[19 + i]);
        Put(*asks[i + 1], f[20 + i]);
    }
}

// StrToFloatDef(text, 0) == 0, without the number conversion for the plain
// decimals the feed sends: such a text is zero when it has no digit 1-9.
bool ReadsAsZero(const QString& text) {
    bool digit = false;
    for (QChar c : text) {
        if (c >= u'1' && c <= u'9')
            return false;
        if (c == u'0')
            digit = true;
        else if (c != u'.')
            return StrToFloatDef(text, 0) == 0;
    }
    return digit || StrToFloatDef(text, 0) == 0;
}

// The service writes 0.00 for the open, high and low of a day without a
// trade, and -1 for the limits of a security that has none: no prices.
void PutTradedPrice(QString& dst, QStringView v) {
    PutPrice(dst, ReadsAsZero(Raw(v)) ? QStringView(u"-") : v);
}

void PutLimitPrice(QString& dst, QStringView v) {
    PutPrice(dst, StrToFloatDef(Raw(v), 0) < 0 ? QStringView(u"-") : v);
}

void FillQuoteFields(TStockRec& r, const QuoteFields& f, bool first) {
    Put(r.StockName, f[1]);
    PutPrice(r.CurrentPrice, f[3]);
    PutPrice(r.YesterdayLastPrice, f[4]);
    PutTradedPrice(r.TodayStartPrice, f[5]);
    // A security without a trade today shows the previous close as its price.
    if (ReadsAsZero(r.CurrentPrice))
        Put(r.CurrentPrice, r.YesterdayLastPrice);
    Put(r.OutQty, f[7]);
    Put(r.InQty, f[8]);
    PutTradedPrice(r.TopPrice, f[33]);
    PutTradedPrice(r.LowPrice, f[34]);
    PutPrice(r.CurBuyPrice, f[9]);
    PutPrice(r.CurSelPrice, f[19]);
    // The formatted volume is a function of the raw text; skip the formatting
    // when the raw text did not move since the last decode.
    if (r.DealQty == QLatin1String("-") || !SameText(r.DealQtyEx, f[36]))
        PutWhole(r.DealQty, f[36]);
    Put(r.DealQtyEx, f[36]);
    if (Changed(r.Raw.Amount, f[37], first))
        PutWhole(r.DealAmt, f[37], 10000); // the feed counts in units of 10000 yuan
    FillBook(r, f);
    if (TrimView(f[38]).isEmpty())
        r.Turnover.clear();
    else if (!IsRealNumberText(f[38]))
        Put(r.Turnover, u"-");
    else
        PutPercent(r.Turnover, f[38]);
    PutFigure(r.PERatio, f[39]);
    if (Changed(r.Raw.FloatValue, f[44], first))
        PutHundredMillions(r.BSMarketValue, f[44]);
    if (Changed(r.Raw.TotalValue, f[45], first))
        PutHundredMillions(r.TotalMarketValue, f[45]);
    PutLimitPrice(r.TopLimitPrice, f[47]);
    PutLimitPrice(r.DownLimitPrice, f[48]);
    PutFigure(r.VolumeRatio, f[49]);
    PutFigure(r.PriceNetAssetRatio, f[46]);
    PutStamp(r.Day, r.Time, f[30]);
    const bool noPreviousClose = ReadsAsZero(r.YesterdayLastPrice);
    if (noPreviousClose) {
        Put(r.UpDown, u"0.00%");
        Put(r.UpDownAmt, u"0");
    } else {
        PutPercent(r.UpDown, f[32]);
        PutPrice(r.UpDownAmt, f[31]);
    }
}

// Field 30 holds the time stamp YYYYMMDDhhmmss. A delisted security's line
// can have its fields in another order (the stamp further on), so read by
// position it would give prices and times from other fields.
bool HasStampAtItsPlace(const QuoteFields& f) {
    const QStringView stamp = f[kStampField];
    if (stamp.size() != 14)
        return false;
    for (QChar c : stamp)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Only the fields ahead of the moved ones are read: name and previous close.
// The security shows as one without a trade today, as a suspended one does.
void FillUnplacedFields(TStockRec& r, const QuoteFields& f) {
    Put(r.StockName, f[1]);
    PutPrice(r.YesterdayLastPrice, f[4]);
    Put(r.CurrentPrice, r.YesterdayLastPrice);
    Put(r.UpDown, u"0.00%");
    Put(r.UpDownAmt, u"0");
    for (QString* missing : {&r.TodayStartPrice,
                             &r.TopPrice,
                             &r.LowPrice,
                             &r.CurBuyPrice,
                             &r.CurSelPrice,
                             &r.Buy1Price,
                             &r.Buy2Price,
                             &r.Buy3Price,
                             &r.Buy4Price,
                             &r.Buy5Price,
                             &r.Sell1Price,
                             &r.Sell2Price,
                             &r.Sell3Price,
                             &r.Sell4Price,
                             &r.Sell5Price,
                             &r.DealQty,
                             &r.DealQtyEx,
                             &r.DealAmt,
                             &r.Turnover,
                             &r.PERatio,
                             &r.BSMarketValue,
                             &r.TotalMarketValue,
                             &r.TopLimitPrice,
                             &r.DownLimitPrice,
                             &r.VolumeRatio,
                             &r.PriceNetAssetRatio,
                             &r.Day,
                             &r.Time})
        Put(*missing, u"-");
    // The next line in the usual order formats every field afresh.
    r.Raw = {};
}

// STAR Market lines (sh688..., sh689...) count volumes in shares where every
// other line counts lots of 100.
bool CountsShares(QStringView id) {
    return id.startsWith(u"sh688", Qt::CaseInsensitive) || id.startsWith(u"sh689", Qt::CaseInsensitive);
}

// A share count as lots (halves to the even neighbour), built in `buf`; text
// that is no whole number is left as it came.
void ToLots(QStringView& field, Joined& buf) {
    bool ok = false;
    const qint64 shares = TrimView(field).toLongLong(&ok);
    if (!ok || shares < 0)
        return;
    AppendNumber(buf, HalfEvenQuotient(shares, 100));
    field = buf.view();
}
} // namespace

void SplitQuoteFields(QStringView text, QuoteFields& fields) {
    fields.clear();
    qsizetype start = 0;
    while (fields.size() < kAShareMinFields) {
        const qsizetype at = Find(text, QLatin1Char('~'), start);
        if (at < 0) {
            fields.append(text.sliced(start));
            return;
        }
        fields.append(text.sliced(start, at - start));
        start = at + 1;
    }
}

bool TradeListEmpty(const QuoteFields& fields) {
    if (fields.size() <= kTradeField)
        return true;
    QStringView entries = fields[kTradeField];
    return NextShortToken(entries, QLatin1Char('|')).isEmpty();
}

void FillTradesFromDetail(TBSDetailList& trades, QStringView reply) {
    // The trades are the string value of "data": from {"data":" to ","index".
    static const QString open = QStringLiteral("{\"data\":\"");
    static const QString close = QStringLiteral("\",\"index\"");
    const qsizetype from = reply.indexOf(open, 0, Qt::CaseInsensitive);
    if (from < 0)
        return;
    const qsizetype begin = from + open.size();
    const qsizetype end = reply.indexOf(close, begin, Qt::CaseInsensitive);
    if (end < 0)
        return;
    const QString data = reply.sliced(begin, end - begin).toString().toUpper();
    QStringList list = data.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    std::reverse(list.begin(), list.end()); // the service lists the oldest trade first
    const int n = std::min(int(list.size()), kTradeEntries);
    for (int i = 0; i < n; ++i) {
        // Fields: sequence, time, price, change, quantity, amount, tag, split at "\/".
        const QStringList parts = list[i].split(QStringLiteral("\\/"));
        const auto part = [&](int k) { return k < parts.size() ? TrimView(parts[k]) : QStringView(); };
        TBSDetail& d = trades[size_t(i)];
        Put(d.Time, part(1));
        Put(d.Price, part(2));
        Put(d.Qty, part(4));
        Put(d.Tag, part(6));
    }
}

void DecodeAShareQuote(QStringView id, TStockRec& rec, const QuoteFields& fields, const QString* detailReply,
                       const TStoredRecord& stored) {
    if (fields.size() < kAShareMinFields)
        return;
    if (rec.StockID() == QLatin1String("-"))
        rec.SetStockID(id.toString(), stored);
    Put(rec.StockCode, Cut(id, 2, 6));
    const bool first = !rec.Raw.Known;
    if (!HasStampAtItsPlace(fields)) {
        FillUnplacedFields(rec, fields);
    } else if (CountsShares(id)) {
        rec.Raw.Known = true;
        QuoteFields lots = fields;
        Joined outer, inner, volume;
        ToLots(lots[7], outer);
        ToLots(lots[8], inner);
        ToLots(lots[36], volume);
        FillQuoteFields(rec, lots, first);
    } else {
        rec.Raw.Known = true;
        FillQuoteFields(rec, fields, first);
    }
    if (detailReply && TradeListEmpty(fields)) {
        FillTradesFromDetail(rec.BSDetail, *detailReply);
        rec.Raw.Trades.clear();
    } else if (Changed(rec.Raw.Trades, fields[kTradeField], first)) {
        FillTradesFromField(rec.BSDetail, fields[kTradeField]);
    }
    if (rec.PoolsStock == QLatin1String("-"))
        rec.UpdatePoolTag();
    rec.RecFinishUpdate();
}

// Calls `each` with the id and fields of every statement that has enough
// fields, or only of those whose id is `only` (in any case) when it is given,
// until `each` returns false or the program closes. Other statements are not
// split.
template <class Each> void ForEachAShareStatement(const QString& text, QStringView only, Each each) {
    QStringView rest(text);
    QuoteFields fields;
    while (!AppClosing.load(std::memory_order_relaxed)) {
        const QStringView statement = NextToken(rest, QLatin1Char(';'));
        if (statement.isEmpty())
            return;
        const QStringView id = StatementId(statement);
        const QStringView quoted = QuotedText(statement);
        if (id.isEmpty() || TrimView(quoted).isEmpty())
            continue;
        if (!only.isEmpty() && id.compare(only, Qt::CaseInsensitive) != 0)
            continue;
        SplitQuoteFields(quoted, fields);
        if (fields.size() >= kAShareMinFields && !each(id, fields))
            return;
    }
}

QString AShareDetailWanted(const TStockList& list, const QString& text) {
    const QString shown = list.CurStockID();
    QString wanted;
    if (shown.isEmpty())
        return wanted;
    ForEachAShareStatement(text, shown, [&](QStringView id, const QuoteFields& fields) {
        if (TradeListEmpty(fields))
            wanted = id.toString();
        return false;
    });
    return wanted;
}

void DecodeAShareReply(TStockList& list, const QString& text, const TTradeDetailReply* detail) {
    ForEachAShareStatement(text, {}, [&](QStringView id, const QuoteFields& fields) {
        const bool useDetail =
            detail && id.compare(detail->StockId, Qt::CaseInsensitive) == 0 && TradeListEmpty(fields);
        std::unique_lock lock(list.mutex());
        const TDecodeTarget target = FindOrAddForDecode(list, Raw(id), lock);
        DecodeAShareQuote(id, *target.Rec, fields, useDetail ? &detail->Reply : nullptr, target.Stored);
        return true;
    });
}
