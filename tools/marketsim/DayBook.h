#pragma once
// Everything the market does on one day, worked out once when first asked for: per security the previous
// close, limits, yesterday's limit-up record and the running minute series of price, high, low, volume and
// amount. Read-only after construction, shared between threads.

#include "marketsim/PriceWalk.h"

#include <QDate>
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

// The summaries are worked out for every security at once; the minute
// series (about 12 KB a security) only for the securities someone asks for,
// so a day of the whole A-share universe costs what its clients use.
class DayBook {
public:
    // The securities must outlive the book (the model keeps both).
    DayBook(const std::vector<SimSecurity>& securities, QDate date);
    QDate date() const { return FDate; }
    // Parallel to the model's security list.
    const DaySummary& summary(int index) const { return FSummaries[index]; }
    // The whole day, its minute series worked out on first use (any thread).
    const SecurityDay& at(int index) const;
    int size() const { return static_cast<int>(FSummaries.size()); }

private:
    struct Slot {
        std::once_flag once;
        std::unique_ptr<SecurityDay> day;
    };
    QDate FDate;
    const std::vector<SimSecurity>& FSecurities;
    std::vector<DaySummary> FSummaries;
    std::unique_ptr<Slot[]> FSlots;
};

} // namespace marketsim
