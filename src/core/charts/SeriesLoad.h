#pragma once
// One load of a chart series, as the chart workers and the `minutes` and
// `kline` commands run it: fetch and parse (bars through the cache), merge
// the live quote, compute the indicators.

#include "core/charts/DayData.h"
#include "core/charts/KLineDownload.h"
#include "core/charts/TimeData.h"

#include <QDate>
#include <functional>
#include <memory>

class TStockRec;

// The live quote of a security (a copy); null when there is none.
using TQuoteSource = std::function<std::unique_ptr<TStockRec>(const QString& stockId)>;
TQuoteSource DefaultQuoteSource();

// Identifier + kind + adjustment, e.g. sh600000Dqfq.
QString BarDataKey(const QString& stockId, const QString& kind, const QString& fq);

// Downloads the history when the list holds another series, merges today's bar
// and runs the indicator pass. False with `error` set when the series is empty
// (the list keeps no indicators then, and the caller keeps its previous picture).
bool LoadBarSeries(TDayDataList& list, const QString& stockId, const QString& kind, const QString& fq,
                   QString& error, const TBarFetch& fetch = DefaultBarFetch(),
                   const TQuoteSource& quotes = DefaultQuoteSource(), QDate today = QDate::currentDate());

// The indicator pass over the whole list: previous closes, the five moving
// averages of every bar, MACD, KDJ, the Bollinger band and RSI. False on an
// empty list.
bool UpdateIndicators(TDayDataList& list);

// Fetches the one-day ("T") or five-day ("5") minutes and merges the quote.
// False when the reply held no day; the list is then as it was.
using TTextFetch = std::function<QString(const QString& url)>;
TTextFetch DefaultMinuteFetch();
bool LoadTimeSeries(TTimeDataList& list, const QString& stockId, const QString& kind,
                    const TTextFetch& fetch = DefaultMinuteFetch(),
                    const TQuoteSource& quotes = DefaultQuoteSource());
