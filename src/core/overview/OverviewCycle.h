#pragma once
// One cycle of the overall market view: the eight feeds fetched one after
// another and parsed into data of the cycle's own. A feed whose fetch or
// parse failed leaves its part unset, so whoever takes the cycle over keeps
// what it showed for that part.

#include "core/boards/DataRec.h"
#include "core/charts/SeriesLoad.h"
#include "core/charts/TimeData.h"
#include "core/overview/OverviewEndpoints.h"
#include "core/overview/OverviewRecords.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct TOverviewCycle {
    std::optional<TMarketMood> Mood;
    std::optional<std::vector<TIndexRow>> Indexes;
    std::optional<TNorthbound> Northbound;
    std::optional<TTimeDataList> SHTimeLine, SZTimeLine;
    bool HasSectors = false, HasMessages = false, HasCounts = false;
    TDataLst Sectors;  // TBKRec, the concept sectors by change
    TDataLst Messages; // TBKYD
    TDataLst Counts;   // TYDCount
    // One line per feed that failed: "<feed name>: <why>".
    QStringList Failures;
};

// Fetches url as UTF-8; false with `error` set when the request failed.
using TOverviewFetch = std::function<bool(const QString& url, QString& text, QString& error)>;

// The settings' fetch; a failure also goes to the run log under "全景取数".
TOverviewFetch OverviewWebFetch();

// Runs the eight feeds in order. Each minute script is merged with its
// index's live quote from `quotes` (not into a minute slot), which gives the
// chart its previous close, name and change.
TOverviewCycle FetchOverviewCycle(const TOverviewFetch& fetch, QDate today = QDate::currentDate(),
                                  const TQuoteSource& quotes = DefaultQuoteSource());
