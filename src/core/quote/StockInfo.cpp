/*
 * Fetches and decodes one real-time quote outside the watch list, writing a log line at each step.
 * A failed fetch is only logged. When the reply text is blank, the record is returned with its
 * constructor defaults.
 */
#include "core/quote/StockInfo.h"

#include "core/log/RunLog.h"
#include "core/net/WebFetch.h"
#include "core/quote/DecodeText.h"
#include "core/quote/Endpoints.h"
#include "core/quote/QuoteDecoders.h"
#include "core/quote/StockInfoRecords.h"

std::unique_ptr<TStockRec> GetStockInfo(const QString& id) {
    WriteLog(QStringLiteral("GetStockInfo1"));
    auto rec = std::make_unique<TStockRec>();
    WriteLog(QStringLiteral("GetStockInfo2"));

    const QString url = QuoteUrl(id + QLatin1Char(','));
    WriteLog(QStringLiteral("GetStockInfo3:") + url);
    FetchOptions options;
    options.plainClient = true;
    bool ok = false;
    QString text, errText;
    // On failure ok stays false and errText is logged. Decoding is still tried on whatever text
    // holds.
    DoGetUrl(url, QStringLiteral("936"), options, ok, text, errText);
    if (!ok)
        WriteLog(QStringLiteral("GetStockInfo4:") + errText);
    WriteLog(QStringLiteral("GetStockInfo4"));

    if (!TrimView(text).isEmpty()) {
        // The whole reply is split, so field 0 also holds the statement's head;
        // only fields 1..49 are read.
        QuoteFields fields;
        SplitQuoteFields(text, fields);
        WriteLog(QStringLiteral("GetStockInfo5"));
        // No trade-detail reply is passed, so trades come from field 29. The stored record is read
        // here because the new record has no id yet.
        DecodeAShareQuote(QStringView(id), *rec, fields, nullptr, StoredRecord(id));
        WriteLog(QStringLiteral("GetStockInfo6"));
    }
    return rec;
}
