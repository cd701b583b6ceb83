#pragma once
// The bar history of one series: the cache file completed from the bar
// endpoint in three-year windows, newest first, then saved back.

#include "core/charts/DayData.h"

#include <QDate>
#include <functional>

// Fetches one address; ok false on failure (which the fetch reports itself).
using TBarFetch = std::function<QString(const QString& url, bool& ok)>;

// The web fetch with the caller tag of the bar download.
TBarFetch DefaultBarFetch();

struct TBarDownload {
    bool fromCache = false; // the cache was current: no request was made
    int requests = 0;
    int failed = 0;
    bool saved = false;
    bool cacheReset = false; // the cache had gone stale and was fetched afresh
    QString saveError;
};

// Loads the cache of (id, fq, kind) into the list and completes it up to
// `today`. Every request of the run must succeed for the cache to count as
// complete; otherwise the next run fetches the whole history again. When the
// re-fetched bar of the newest cached date has another open than the cached
// one (an ex-dividend date moved the adjusted prices), the cache is dropped
// and the history fetched in full. Nothing happens unless all three texts are
// well formed.
TBarDownload DownLoadDayLineData(const QString& vStockID, const QString& vFQType, const QString& vShapeType,
                                 TDayDataList& list, const TBarFetch& fetch = DefaultBarFetch(),
                                 QDate today = QDate::currentDate());

// "day", "week" or "month" for "D", "W", "M".
QString BarPeriod(const QString& kind);
