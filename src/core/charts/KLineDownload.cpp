/*
 * Completes one bar series from its cache file and the bar endpoint, then writes it back.
 * DownLoadDayLineData holds the file's lock throughout and loads the cache. Unless the cache is
 * current, it calls FetchWindows, which walks three-year windows back from today and merges each
 * reply into the list. If the first reply with bars shows another open for the newest cached bar,
 * the list is emptied and the walk repeats from 1989. The counts in TBarDownload then decide
 * whether the file is saved complete, saved partial or left alone.
 */
#include "core/charts/KLineDownload.h"

#include "core/AppGlobals.h"
#include "core/charts/KLineCache.h"
#include "core/charts/KLineParse.h"
#include "core/charts/TodayBar.h"
#include "core/log/ErrorReports.h"
#include "core/net/WebFetch.h"
#include "core/quote/Endpoints.h"

#include <cmath>

namespace {
const char* const kBarTag = "ThrdDayShape-UpdateData日K线取数";

// "20260410" gives "2026-04-10". Both forms have fixed widths, so comparing them as text orders
// them by date.
QString Dashed(const QString& yyyymmdd) {
    return yyyymmdd.left(4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') + yyyymmdd.mid(6, 2);
}

// The tolerance is relative, so large and small prices compare alike; two zero opens count as
// equal.
bool SameOpen(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

// Whether the reply's bar of the newest cached bar's period opens where the cache says.
bool CachedBarStillHolds(const TDayData& cached, const std::vector<TDayData>& bars, const QString& kind) {
    for (const TDayData& b : bars)
        if (SameBarPeriod(b.d, cached.d, kind))
            return SameOpen(b.o, cached.o);
    return true; // the service no longer has that bar: nothing to compare
}

enum class WindowsEnd { Done, Stale, Closing };

// Requests the windows from the current year back, as far as `last` reaches
// (or until a window holds no bars), merging each into the list.
WindowsEnd FetchWindows(const QString& id, const QString& fq, const QString& kind, TDayDataList& list,
                        const QString& last, const TDayData* cachedNewest, const TBarFetch& fetch,
                        const QDate& today, TBarDownload& result) {
    const QString lastDashed = Dashed(last);
    const QString key = id + kind + fq;
    // With today in 2026 and last "19890101", the windows run 2024–2026, 2021–2023 and so on down
    // to 1989–1991. The window ending 1988-12-31 then ends the loop without a request.
    for (int year = today.year();; year -= 3) {
        if (AppClosing.load())
            return WindowsEnd::Closing;
        QString start = QString::number(year - 2) + QStringLiteral("-01-01");
        // When continuing from "2026-04-10", the first window starts there and the next window
        // ends before it, so one request suffices.
        if (lastDashed > start)
            start = lastDashed;
        const QString end = QString::number(year) + QStringLiteral("-12-31");
        if (lastDashed >= end)
            return WindowsEnd::Done;
        bool ok = false;
        const QString reply = fetch(KLineUrl(id, BarPeriod(kind), start, end, fq), ok);
        ++result.requests;
        if (!ok)
            ++result.failed;
        // A failed fetch returns empty text, so it ends the walk here; its failed count keeps the
        // file from counting as complete.
        std::vector<TDayData> bars = ParseKLineReply(reply);
        if (bars.empty())
            return WindowsEnd::Done;
        if (cachedNewest && !CachedBarStillHolds(*cachedNewest, bars, kind))
            return WindowsEnd::Stale;
        cachedNewest = nullptr;
        MergeBars(std::move(bars), list, kind);
        list.DataKey = key;
    }
}
} // namespace

QString BarPeriod(const QString& kind) {
    if (kind == QLatin1String("W"))
        return QStringLiteral("week");
    if (kind == QLatin1String("M"))
        return QStringLiteral("month");
    return QStringLiteral("day");
}

TBarFetch DefaultBarFetch() {
    return [](const QString& url, bool& ok) {
        QString text, errText;
        DoGetUrl(url, QStringLiteral("936"), ok, text, errText);
        if (!ok)
            PostErrMsg(QString::fromUtf8(kBarTag), errText);
        return ok ? text : QString();
    };
}

TBarDownload DownLoadDayLineData(const QString& vStockID, const QString& vFQType, const QString& vShapeType,
                                 TDayDataList& list, const TBarFetch& fetch, QDate today) {
    TBarDownload result;
    const QString id = NormalizedChartID(vStockID);
    const QString path = KLineCachePath(id, vFQType, vShapeType);
    if (path.isEmpty())
        return result;
    const auto fileLock = LockCacheFile(path);
    const TCacheRead read = LoadLocalData(id, vFQType, vShapeType, list);
    if (read.closing)
        return result;
    bool fresh = read.broken || !read.complete;
    if (read.broken)
        list.DelAll();
    const QString todayText = today.toString(QStringLiteral("yyyyMMdd"));
    if (!fresh && !list.IsEmpty() && list[0].d >= todayText) {
        result.fromCache = true;
        return result;
    }
    // A partial cache keeps its bars but is completed over the whole history.
    const bool continuing = !fresh && !list.IsEmpty();
    const QString last = continuing ? list[0].d : QStringLiteral("19890101");
    // This is a copy because merging inserts bars at the front, which would move list[0] out from
    // under a pointer.
    const TDayData newest = continuing ? list[0] : TDayData();
    WindowsEnd end = FetchWindows(id, vFQType, vShapeType, list, last, continuing ? &newest : nullptr, fetch,
                                  today, result);
    if (end == WindowsEnd::Stale) {
        result.cacheReset = true;
        fresh = true;
        list.DelAll();
        end = FetchWindows(id, vFQType, vShapeType, list, QStringLiteral("19890101"), nullptr, fetch, today,
                           result);
    }
    if (end == WindowsEnd::Closing)
        return result;
    // Each older window's new bars were put in front of the newer ones, so the list must be
    // re-sorted.
    list.SortByDateDesc();
    if (!list.IsEmpty())
        list.DataKey = id + vShapeType + vFQType;
    // When the list is not fresh but incomplete, it is saved with the partial mark so the next run
    // fetches everything. When it is fresh and incomplete over an existing file, that file is
    // kept.
    const bool complete = result.failed == 0;
    // A history fetched afresh replaces the file only when it is whole.
    if (list.IsEmpty() || (fresh && read.existed && !complete))
        return result;
    result.saved = SaveToIni(id, vFQType, vShapeType, list, complete, &result.saveError);
    return result;
}
