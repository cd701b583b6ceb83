#pragma once
// Years of daily history for every security the market knows, from the same
// deterministic walk as the live quotes: a day's bar is the day's minute walk,
// so yesterday's bar closes at today's previous close and today's bar is the
// live quote. History trades on weekdays; the current day always trades (the
// simulated session runs every day). A-shares pay one cash dividend a year,
// on a dated ex-dividend day, which the adjusted bar series reflect.

#include "marketsim/MarketModel.h"

#include <QDate>
#include <vector>

namespace marketsim {

struct SimBar {
    QDate date;
    double open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0; // lots of 100 shares
};

struct SimDividend {
    QDate exDate;
    double cash = 0;   // per share
    double factor = 1; // (previous close - cash) / previous close
};

// The first day of the history.
QDate HistoryStart();
bool IsHistoryTradingDay(QDate day, QDate today);

// Raw day bars from HistoryStart() to the snapshot's day, oldest first;
// today's bar is the live quote (none while suspended).
std::vector<SimBar> DayBars(const MarketSnapshot& snap, const SimSecurity& s);

// Ex-dividend days up to `today`, oldest first (A-shares only).
std::vector<SimDividend> ExDividends(const SimSecurity& s, QDate today);

enum class Adjust { None, Forward, Backward };
enum class BarPeriod { Day, Week, Month };
// Day bars adjusted (forward: to today's price base; backward: to the first
// day's), then gathered into weeks (Monday to Sunday) or calendar months,
// each dated by its last trading day.
std::vector<SimBar> AdjustedBars(const MarketSnapshot& snap, const SimSecurity& s, Adjust adjust,
                                 BarPeriod period);

// One day's minutes: price and the day's volume so far in lots.
struct SimDayMinutes {
    QDate date;
    double prevClose = 0;
    MinuteSeries price{};
    std::array<qint64, kSessionMinutes> cumLots{};
};
SimDayMinutes DayMinutes(const SimSecurity& s, QDate day);
// The trading day before `day` (weekdays).
QDate PreviousTradingDay(QDate day);

} // namespace marketsim
