#pragma once
// Everything the market does on one day, worked out once when the day is
// first asked for: per security the previous close, limits, yesterday's
// limit-up record and the running minute series of price, high, low,
// volume and amount. Read-only after construction, shared between threads.

#include "marketsim/PriceWalk.h"

#include <QDate>
#include <vector>

namespace marketsim {

struct SecurityDay {
    double prevClose = 0;
    double close = 0;
    double limitUp = 0; // 0 when the security has no limits
    double limitDown = 0;
    int upStreakYesterday = 0;       // limit-up closes in a row that ended yesterday
    bool touchedUpYesterday = false; // yesterday's high reached the limit but the close fell back
    MinuteSeries price{}, high{}, low{}, cumAmount{};
    std::array<qint64, kSessionMinutes> cumVolume{}, cumOuter{};
};

class DayBook {
public:
    DayBook(const std::vector<SimSecurity>& securities, QDate date);
    QDate date() const { return FDate; }
    // Parallel to the model's security list.
    const SecurityDay& at(int index) const { return FDays[index]; }
    int size() const { return static_cast<int>(FDays.size()); }

private:
    QDate FDate;
    std::vector<SecurityDay> FDays;
};

} // namespace marketsim
