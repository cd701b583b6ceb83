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

// Fills up to six recent trades, newest first, from a trade-detail reply;
// entries without a trade keep their values.
void FillTradesFromDetail(TBSDetailList& trades, QStringView reply);

// Fills rec from the fields of one statement (nothing with fewer than 50).
// detailReply is the trade-detail reply fetched beforehand, or null to take
// the trades from field 29. A record without its id yet takes `id` and
// `stored`, read beforehand.
void DecodeAShareQuote(QStringView id, TStockRec& rec, const QuoteFields& fields, const QString* detailReply,
                       const TStoredRecord& stored);

// The security of an A-share reply whose trades must come from the
// trade-detail service: the list's CurStockID, when its statement's trade
// list is empty. Empty when there is none.
QString AShareDetailWanted(const TStockList& list, const QString& text);

// A trade-detail reply fetched beforehand (empty when the fetch failed).
struct TTradeDetailReply {
    QString StockId;
    QString Reply;
};

// The cycle's decoders. The A-share decoder takes the trades of `detail`'s
// security from the detail reply when its statement has none; without a
// detail every trade list comes from field 29.
void DecodeAShareReply(TStockList& list, const QString& text, const TTradeDetailReply* detail = nullptr);
void DecodeFuturesReply(TStockList& list, const QString& text);
void DecodeHKReply(TStockList& list, const QString& text);
void DecodeIndexReply(TStockList& list, const QString& text, const QString& tag);
