#pragma once
// The deterministic price walk. Daily closes form one chain from a fixed
// first day, so yesterday's close is today's previous close in every
// process; each day's minutes run from the previous close to that day's close.

#include "marketsim/SessionClock.h"
#include "marketsim/SimSecurity.h"

#include <array>

namespace marketsim {

using MinuteSeries = std::array<double, kSessionMinutes>;

// The exchange's limit price: previous close moved by the rate, rounded to the tick.
double LimitPrice(const SimSecurity& s, double prevClose, int sign);
double RoundToTick(const SimSecurity& s, double price);

struct DayChain {
    double prevClose = 0;       // close of the day before
    double close = 0;           // close of the day
    double prevPrevClose = 0;   // close two days before
    int upStreakBefore = 0;     // limit-up closes in a row that ended the day before
    int upStreakBeforeThat = 0; // the same, ending two days before
};
DayChain WalkDays(const SimSecurity& s, qint64 julianDay);

// Minute prices of one day, from the day's open to its close, inside the limits.
void WalkMinutes(const SimSecurity& s, qint64 julianDay, double prevClose, double close, MinuteSeries& price);

// Shares (lots of 100 for A-shares) traded in each minute of the day.
void MinuteVolumes(const SimSecurity& s, qint64 julianDay, double prevClose, const MinuteSeries& price,
                   std::array<qint64, kSessionMinutes>& volume);

} // namespace marketsim
