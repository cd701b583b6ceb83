#pragma once
// Everything the market does on one day, worked out once when first asked for: per security the previous
// close, limits, yesterday's limit-up record and the running minute series of price, high, low, volume and
// amount. Read-only after construction, shared between threads.

#include "marketsim/PriceWalk.h"

#include <QDate>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace marketsim {

// The few numbers of a security's day that the day's lists need.
struct DaySummary {
    double prevClose = 0;
    double close = 0;
    double limitUp = 0; // 0 when the security has no limits
    double limitDown = 0;
    int upStreakYesterday = 0;       // limit-up closes in a row that ended yesterday
    bool touchedUpYesterday = false; // yesterday's high reached the limit but the close fell back
};

struct SecurityDay : DaySummary {
    MinuteSeries price{}, high{}, low{}, cumAmount{};
    std::array<qint64, kSessionMinutes> cumVolume{}, cumOuter{};
};

// Each security's summary and its minute series (about 12 KB a security) are
// worked out on first use: a summary walks the days since the simulated
// history began, so doing all 5,000-odd A-shares up front would hold the
// first request of a start (a date or one quote) for a good part of a second.
// A day of the whole A-share universe costs what its clients use.
class DayBook {
public:
    // The securities must outlive the book (the model keeps both).
    DayBook(const std::vector<SimSecurity>& securities, QDate date);
    QDate date() const { return FDate; }
    // Parallel to the model's security list; worked out on first use (any thread).
    const DaySummary& summary(int index) const;
    // Every summary, on two threads: the lists of the whole A-share universe
    // need them all at once, and the walk is most of such a request.
    void summarizeAll() const;
    // The whole day, its minute series worked out on first use (any thread).
    const SecurityDay& at(int index) const;
    int size() const { return static_cast<int>(FSecurities.size()); }

private:
    struct Slot {
        std::once_flag summaryOnce;
        DaySummary summary;
        std::once_flag dayOnce;
        std::unique_ptr<SecurityDay> day;
    };
    QDate FDate;
    const std::vector<SimSecurity>& FSecurities;
    std::unique_ptr<Slot[]> FSlots;
    mutable std::atomic<bool> FAllSummarized{false};
};

} // namespace marketsim
