#pragma once
// Decoders of the four quote replies of a cycle. Each writes into a
// TStockList, holding its lock for one record at a time (find-or-create plus
// every field write); no decoder fetches while it holds the lock. A statement
// or item that does not decode leaves the list untouched, and only statements
// that decode create records.

#include "core/quote/StockRec.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// A real-time quote needs this many "~" fields (indexes 0..49) to decode.
constexpr int kAShareMinFields = 50;
// The first kAShareMinFields fields of a quote; later fields are not read.
using QuoteFields = QVarLengthArray<QStringView, kAShareMinFields>;

// Splits text at every "~" (quotes have no special meaning), keeping at most
// kAShareMinFields fields; the views point into text.
void SplitQuoteFields(QStringView text, QuoteFields& fields);

// True when the first "|" entry of the recent-trades field (29) is empty.
bool TradeListEmpty(const QuoteFields& fields);

// Fetches the trade-detail fallback of one security (network; never call it
// while holding a list lock). Empty on failure, which the fetch reports.
QString FetchTradeDetail(const QString& stockId);

// Fills up to six recent trades, newest first, from a trade-detail reply;
// entries without a trade keep their values.
void FillTradesFromDetail(TBSDetailList& trades, QStringView reply);

// Fills rec from the fields of one statement (nothing with fewer than 50).
// detailReply is the trade-detail reply fetched beforehand, or null to take
// the trades from field 29.
void DecodeAShareQuote(QStringView id, TStockRec& rec, const QuoteFields& fields, const QString* detailReply);
// The same, fetching the trade-detail fallback first when fetchDetail is set
// and field 29 is empty. Only for records no other thread can see (it may
// fetch before it writes; it takes no lock).
void DecodeAShareQuote(const QString& id, TStockRec& rec, const QuoteFields& fields, bool fetchDetail);

// The cycle's decoders. The trade-detail fallback is fetched only for the
// list's CurStockID.
void DecodeAShareReply(TStockList& list, const QString& text);
void DecodeFuturesReply(TStockList& list, const QString& text);
void DecodeHKReply(TStockList& list, const QString& text);
void DecodeIndexReply(TStockList& list, const QString& text, const QString& tag);
