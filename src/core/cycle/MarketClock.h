#pragma once
// The market clock: CurDate (today as the quote server sees it) and TradeDate
// (the latest trading day), checked once a minute, and the daily download of
// the three fixed "yesterday" sectors.
//
// The lookups can each take up to a full fetch time-out, so the minute check
// runs them on a one-shot worker and applies the results on the main thread;
// the windows never wait for the network.

#include "core/grid/FixBK.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class TOneShotWorker;

// Reads "YYYY-MM-DD..." (characters 1-4, 6-7, 9-10); a part that is not a number
// takes the default's part, and a combination that is no valid date gives the default.
QDate ParseDateDef(const QString& text, const QDate& def);

// Blocking lookups, for any thread. Each falls back to `today` when the
// service gives nothing usable.
QDate GetCurDate(const QDate& today = QDate::currentDate());
QDate GetTradeDate(const QDate& today = QDate::currentDate());

// The address of one fixed sector's member list (e.g. sectorCode "BK0815").
QString FixBKListUrl(const QString& sectorCode);
// The members of one list reply, in the server's order, under bkName.
void ParseFixBKReply(const QString& reply, const QString& bkName, TFixBKLst& into);
// One download of the three fixed sectors, in order. A sector whose request
// failed, or that came back unreadable or without members, is not in `list`
// and not in `came`. For any thread.
struct TFixBKDownload {
    TFixBKLst list;
    std::array<bool, 3> came{}; // by FixBKDefs() position
    bool Complete() const { return came[0] && came[1] && came[2]; }
};
TFixBKDownload DownloadFixBK();
// The sectors that came replace theirs; every other sector keeps its last good
// members, so a failed day does not empty it.
TFixBKLst MergeFixBK(const TFixBKLst& last, const TFixBKDownload& fresh);

// YYYYMMDDhhmm of the last fixed-sector download, empty before the first. Main thread.
QString FixRefreshStamp();
void SetFixRefreshStamp(const QString& stamp);

// True when the minute check must download the fixed sectors: not after a
// download later than curDate 09:31, and, with members present, only once the
// local time is past today's 09:31. The stamp is only set by a download in
// which every sector came; after an incomplete one the clock tries again at
// its next tick, whatever this says.
bool FixBKDue(const QString& stamp, const QString& curDate, bool listEmpty, const QDateTime& now);

class TMarketClock : public QObject {
    Q_OBJECT
public:
    using TNow = std::function<QDateTime()>;
    // Fills one fixed sector of the grid after a download (the main window connects it).
    using TFillFixBK = std::function<void(const QString& bkName)>;

    // now defaults to the local clock; it is called on the main thread and on the lookup worker.
    explicit TMarketClock(TNow now = {}, QObject* parent = nullptr);
    ~TMarketClock() override;

    void SetFillFixBK(TFillFixBK fill) { FFillFixBK = std::move(fill); }

    // A margin list the start-up could not load is tried again at each tick:
    // `missing` is asked on the main thread; when it says so, the tick's worker
    // runs `refresh`, and `arrived` runs on the main thread afterwards.
    struct TMarginRetry {
        std::function<bool()> missing;
        std::function<void()> refresh;
        std::function<void()> arrived;
    };
    void SetMarginRetry(TMarginRetry retry) { FMarginRetry = std::move(retry); }

    // The one-minute check (main thread). Starts the lookups that are due on a
    // worker, unless the lookups of an earlier tick are still out.
    void MarketClockTick();
    // True while a tick's lookups are out.
    bool Busy() const;

Q_SIGNALS:
    // The results of a tick's lookups have been applied.
    void lookupsApplied();

private:
    struct TSnapshot;
    struct TResult;
    static TResult RunLookups(const TSnapshot& snapshot, const TNow& now, const TOneShotWorker& worker);
    void Apply(const TSnapshot& snapshot, TResult& result);

    TNow FNow;
    TFillFixBK FFillFixBK;
    bool FFixRetry = false; // main thread
    TMarginRetry FMarginRetry;
    std::unique_ptr<TOneShotWorker> FLookup;
};
