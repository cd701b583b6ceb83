/*
 * Runs one load of a bar or minute series. LoadBarSeries downloads only when the list's DataKey
 * names another series, then merges today's bar from the quote source and runs UpdateIndicators.
 * LoadTimeSeries fetches a one-day or five-day reply, parses it and merges the quote.
 */
#include "core/charts/SeriesLoad.h"

#include "core/charts/KLineCache.h"
#include "core/charts/QuoteRecordCopy.h"
#include "core/charts/TimeDataParse.h"
#include "core/charts/TodayBar.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/WebFetch.h"
#include "core/quote/Endpoints.h"
#include "core/quote/StockRec.h"

TQuoteSource DefaultQuoteSource() {
    return [](const QString& id) { return CopyQuoteRecord(id); };
}

QString BarDataKey(const QString& stockId, const QString& kind, const QString& fq) {
    // This key must match the one DownLoadDayLineData sets (identifier, kind, adjustment, in that
    // order), or every load would download again.
    return NormalizedChartID(stockId) + kind + fq;
}

bool UpdateIndicators(TDayDataList& list) {
    if (list.IsEmpty())
        return false;
    list.UpdateY();
    list.UpdateAvgPrices();
    // The && chain stops at the first pass that returns false, leaving the later indicators
    // uncomputed.
    return list.UpdateMACD() && list.UpdateKDJ() && list.UpdateBOLL() && list.UpdateRSI();
}

bool LoadBarSeries(TDayDataList& list, const QString& stockId, const QString& kind, const QString& fq,
                   QString& error, const TBarFetch& fetch, const TQuoteSource& quotes, QDate today) {
    const QString id = NormalizedChartID(stockId);
    // When the same series is held, a load only refreshes today's bar and the indicators, which
    // keeps repeated chart updates off the network.
    if (list.DataKey != BarDataKey(id, kind, fq)) {
        list.DelAll();
        const TBarDownload download = DownLoadDayLineData(id, fq, kind, list, fetch, today);
        // The bars are shown all the same; the cache is written again next time.
        // The report reaches the error window and a command's standard error,
        // as the run log may sit in the same unwritable folder.
        if (!download.saveError.isEmpty()) {
            WriteLog(QStringLiteral("TThrdDayShape-LoadData:") + download.saveError);
            PostErrMsg(QStringLiteral("TThrdDayShape-LoadData"), download.saveError);
        }
    }
    // Today's bar is merged even after a download whose save or requests failed.
    if (const std::unique_ptr<TStockRec> rec = quotes(id))
        UpdateTodayBar(list, *rec, kind);
    if (!UpdateIndicators(list)) {
        error = QStringLiteral("no bars for ") + id + kind + fq;
        return false;
    }
    return true;
}

TTextFetch DefaultMinuteFetch() {
    return [](const QString& url) {
        return GetUrlText(url, QStringLiteral("936"), QStringLiteral("ThrdTimeShape-分时图取数"));
    };
}

bool LoadTimeSeries(TTimeDataList& list, const QString& stockId, const QString& kind, const TTextFetch& fetch,
                    const TQuoteSource& quotes) {
    const QString id = NormalizedChartID(stockId);
    const bool fiveDays = kind == QLatin1String("5");
    const QString reply = fetch(fiveDays ? FiveDayQueryUrl(id) : MinuteQueryUrl(id));
    const bool parsed = fiveDays ? iniDataList5(id, reply, list) : ParseTimeData(id, reply, list);
    if (!parsed)
        return false;
    if (const std::unique_ptr<TStockRec> rec = quotes(id))
        MergeQuote(list, *rec, !fiveDays);
    return true;
}
