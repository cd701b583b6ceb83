#pragma once
// The simulated market: the whole A-share universe (a few hundred written
// real ones, the rest filled in per board) with the main indexes,
// Hong Kong securities, the index-futures contracts of the day and the
// outside indexes. Prices follow a deterministic walk per minute, seeded by
// code and date, so every process sees the same price for the same minute.
// Thread-safe: the servers' threads share one model.

#include "marketsim/DayBook.h"
#include "marketsim/SessionClock.h"
#include "marketsim/SimSecurity.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class MarketModel;

struct SimQuote {
    const marketsim::SimSecurity* security = nullptr;
    double prevClose = 0;
    double open = 0; // 0 while suspended
    double price = 0;
    double high = 0;
    double low = 0;
    double limitUp = 0; // 0 when the security has no limits
    double limitDown = 0;
    qint64 volume = 0; // shares; futures: lots
    double amount = 0; // yuan (Hong Kong: HKD)
    qint64 outerVolume = 0;
    qint64 innerVolume = 0;
    bool suspended = false;

    double change() const { return price - prevClose; }
    double changePercent() const { return prevClose > 0 ? (price - prevClose) / prevClose * 100.0 : 0.0; }
};

struct SimTrade {
    QTime time;
    double price = 0;
    qint64 quantity = 0; // A-shares and futures: lots; Hong Kong: shares
    bool buy = true;
    double amount = 0;
    qint64 serial = 0;
};

struct SimBookLevel {
    double price = 0; // 0: nobody waits at this level
    qint64 quantity = 0;
};

struct SimOrderBook {
    std::vector<SimBookLevel> bids; // best first
    std::vector<SimBookLevel> asks;
};

// The market at one moment. Cheap to copy; keeps its day alive.
class MarketSnapshot {
public:
    const marketsim::SessionTime& time() const { return FTime; }
    SimQuote quote(const marketsim::SimSecurity& s) const;
    // The newest trades first; fewer early in the session; none for indexes.
    std::vector<SimTrade> trades(const marketsim::SimSecurity& s, int count) const;
    SimOrderBook book(const marketsim::SimSecurity& s, int levels) const;
    // Yesterday's A-share limit records, derived from the same prices.
    std::vector<const marketsim::SimSecurity*> limitUpYesterday() const;
    std::vector<const marketsim::SimSecurity*> limitUpStreakYesterday() const; // two or more in a row
    std::vector<const marketsim::SimSecurity*> touchedLimitYesterday() const;  // touched, closed below
    // Volume of the day so far against an ordinary day's pace.
    double volumeRatio(const SimQuote& q) const;

private:
    friend class MarketModel;
    const MarketModel* FModel = nullptr;
    std::shared_ptr<const marketsim::DayBook> FDay;
    marketsim::SessionTime FTime;

    double minutePrice(const marketsim::SimSecurity& s, int minute) const;
    double futuresBasis(const marketsim::SimSecurity& s, qint64 day) const;
    SimQuote futuresQuote(const marketsim::SimSecurity& s) const;
    template <class Test> std::vector<const marketsim::SimSecurity*> aSharesWhere(Test test) const;
};

class MarketModel {
public:
    using Clock = std::function<QDateTime()>;
    // Without a clock the wall clock is used.
    explicit MarketModel(Clock clock = {});
    MarketModel(const MarketModel&) = delete;
    MarketModel& operator=(const MarketModel&) = delete;

    QDateTime now() const;
    MarketSnapshot snapshot() const { return snapshotAt(now()); }
    MarketSnapshot snapshotAt(const QDateTime& wall) const;

    // Every security except futures, in a fixed order.
    const std::vector<marketsim::SimSecurity>& securities() const { return FSecurities; }
    // By quote id, letters in any case: sh600000, sz399001, hk00700, i:100.HSI.
    const marketsim::SimSecurity* find(const QString& id) const;
    // A futures contract trading on that day: IF2612, or IF26121 with the market digit.
    const marketsim::SimSecurity* findFutures(const QString& requested, QDate day) const;
    QStringList ids(marketsim::SecKind kind) const;
    QStringList futuresIds(QDate day) const;
    // Securities eligible for margin trading: every A-share that is neither ST nor suspended.
    std::vector<const marketsim::SimSecurity*> marginList() const;

private:
    friend class MarketSnapshot;
    Clock FClock;
    std::vector<marketsim::SimSecurity> FSecurities;
    QHash<QString, int> FById;
    mutable std::mutex FLock; // guards the two caches below
    mutable std::map<QDate, std::shared_ptr<const marketsim::DayBook>> FDays;
    mutable std::map<QString, std::unique_ptr<marketsim::SimSecurity>> FFutures;

    std::shared_ptr<const marketsim::DayBook> dayBook(QDate date) const;
};
