/*
 * Builds past bars and minute series for a security by replaying the price walk, along with one
 * synthetic cash dividend a year used to adjust prices. CloseCache keeps, per security and end
 * date, every calendar day's previous close and close from kHistoryStart on. DayBars turns each
 * unsuspended weekday of that list into a bar and appends today's bar from the live quote.
 * ExDividends sizes each dividend from the cached close before its ex-date, and AdjustedBars
 * scales the bars by those factors before merging them into weeks or months.
 */
#include "marketsim/PriceHistory.h"

#include "marketsim/PriceWalk.h"
#include "marketsim/SimRandom.h"
#include "marketsim/Suspensions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace marketsim {

namespace {

enum Salt : int { kDividendDay = 90, kDividendRate = 91 };

// The walk's chain of closes is one chain from 2023-01-01 on; before its
// first month the chain still depends on the day asked for.
const QDate kHistoryStart(2023, 2, 1);

// One calendar day of the walk's chain, weekends included.
struct DayRaw {
    QDate date;
    double prevClose = 0, close = 0;
};

// The closes of every calendar day up to `to`. WalkDays replays the chain from
// its start for each day, so the list is worked out once per security and day.
class CloseCache {
public:
    // The key joins the security id and the end date. The work happens outside the lock, so two
    // threads may compute the same key. emplace keeps the first entry, and each thread returns its
    // own list. Once the cache holds over 256 lists, it is cleared entirely.
    std::shared_ptr<const std::vector<DayRaw>> Get(const SimSecurity& s, QDate to) {
        const QString key = s.id + QLatin1Char('@') + to.toString(Qt::ISODate);
        {
            std::lock_guard lock(FLock);
            const auto it = FEntries.find(key);
            if (it != FEntries.end())
                return it->second;
        }
        auto days = std::make_shared<std::vector<DayRaw>>();
        // One entry per calendar day, so an entry's index equals its days since kHistoryStart.
        // ExDividends relies on this.
        for (QDate d = kHistoryStart; d <= to; d = d.addDays(1)) {
            const DayChain c = WalkDays(s, d.toJulianDay());
            days->push_back({d, c.prevClose, c.close});
        }
        std::lock_guard lock(FLock);
        if (FEntries.size() > 256)
            FEntries.clear();
        FEntries.emplace(key, days);
        return days;
    }

private:
    std::mutex FLock;
    std::map<QString, std::shared_ptr<const std::vector<DayRaw>>> FEntries;
};

CloseCache& Closes() {
    static CloseCache cache;
    return cache;
}

// Open and close are the first and last minute prices. Volume is summed in shares and stored in
// lots of 100.
SimBar BarOfDay(const SimSecurity& s, const DayRaw& day) {
    MinuteSeries price;
    WalkMinutes(s, day.date.toJulianDay(), day.prevClose, day.close, price);
    std::array<qint64, kSessionMinutes> volume;
    MinuteVolumes(s, day.date.toJulianDay(), day.prevClose, price, volume);
    SimBar b;
    b.date = day.date;
    b.open = price[0];
    b.close = price[kSessionMinutes - 1];
    b.high = *std::max_element(price.begin(), price.end());
    b.low = *std::min_element(price.begin(), price.end());
    qint64 shares = 0;
    for (qint64 v : volume)
        shares += v;
    b.volume = shares / 100;
    return b;
}

double Round(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

QDate WeekStart(QDate d) {
    // dayOfWeek runs from 1 (Monday) to 7, so a Wednesday (3) steps back two days to its Monday.
    return d.addDays(1 - d.dayOfWeek());
}

} // namespace

QDate HistoryStart() {
    return kHistoryStart;
}

bool IsHistoryTradingDay(QDate day, QDate today) {
    // Today counts even on a weekend. Past days count only on weekdays.
    return day == today || day.dayOfWeek() <= 5;
}

QDate PreviousTradingDay(QDate day) {
    // Skips weekends only, so a weekday holiday still counts as a trading day.
    QDate d = day.addDays(-1);
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

std::vector<SimBar> DayBars(const MarketSnapshot& snap, const SimSecurity& s) {
    const QDate today = snap.time().date;
    std::vector<SimBar> bars;
    if (today < kHistoryStart)
        return bars;
    const auto days = Closes().Get(s, today);
    bars.reserve(days->size());
    for (const DayRaw& day : *days) {
        // A suspended day has no bar.
        if (day.date == today || !IsHistoryTradingDay(day.date, today) || SuspendedOn(s, day.date))
            continue;
        bars.push_back(BarOfDay(s, day));
    }
    const SimQuote q = snap.quote(s);
    if (q.open > 0)
        bars.push_back({today, q.open, q.high, q.low, q.price, q.volume / 100});
    return bars;
}

// Suspended securities, non-A-shares and dates before the history start get no dividends.
std::vector<SimDividend> ExDividends(const SimSecurity& s, QDate today) {
    std::vector<SimDividend> out;
    if (s.kind != SecKind::AShare || s.suspended || today < kHistoryStart)
        return out;
    const auto days = Closes().Get(s, today);
    for (int year = kHistoryStart.year(); year <= today.year(); ++year) {
        // Between late May and the end of July, on a weekday.
        QDate ex = QDate(year, 5, 20).addDays(qint64(Draw(s.seed, year, kDividendDay) % 70));
        while (ex.dayOfWeek() > 5)
            ex = ex.addDays(1);
        if (ex <= kHistoryStart || ex > today)
            continue;
        // Indexes the cached list by days since the start, which holds because the list has one
        // entry per calendar day.
        const qint64 before = kHistoryStart.daysTo(PreviousTradingDay(ex));
        if (before < 0 || before >= qint64(days->size()))
            continue;
        const double prevClose = (*days)[size_t(before)].close;
        const double rate = 0.005 + 0.025 * Uniform(Draw(s.seed, year, kDividendRate));
        const double cash = Round(prevClose * rate, 3);
        if (cash <= 0 || cash >= prevClose)
            continue;
        // The factor is the share of the price left after the cash. Example: a close of 20.00 and
        // a rate of 0.01 give cash 0.200 and factor 0.99.
        out.push_back({ex, cash, (prevClose - cash) / prevClose});
    }
    return out;
}

namespace {
// Forward: multiplied by the factors of the later ex-dividend days. Backward:
// divided by the factors of the ex-dividend days up to the bar's own.
double AdjustFactor(const std::vector<SimDividend>& events, QDate day, Adjust adjust) {
    // Example with one ex-date on June 10 and factor 0.99: forward, a June 9 bar is multiplied by
    // 0.99 and a June 10 bar is left alone; backward, a June 10 bar is divided by 0.99.
    double f = 1;
    for (const SimDividend& e : events) {
        if (adjust == Adjust::Forward && e.exDate > day)
            f *= e.factor;
        else if (adjust == Adjust::Backward && e.exDate <= day)
            f /= e.factor;
    }
    return f;
}

bool SamePeriod(QDate a, QDate b, BarPeriod period) {
    if (period == BarPeriod::Week)
        return WeekStart(a) == WeekStart(b);
    return a.year() == b.year() && a.month() == b.month();
}
} // namespace

std::vector<SimBar> AdjustedBars(const MarketSnapshot& snap, const SimSecurity& s, Adjust adjust,
                                 BarPeriod period) {
    std::vector<SimBar> bars = DayBars(snap, s);
    // Volume is not adjusted. Prices are rounded to the security's decimals after scaling.
    if (adjust != Adjust::None) {
        const auto events = ExDividends(s, snap.time().date);
        for (SimBar& b : bars) {
            const double f = AdjustFactor(events, b.date, adjust);
            for (double* p : {&b.open, &b.high, &b.low, &b.close})
                *p = Round(*p * f, s.decimals);
        }
    }
    if (period == BarPeriod::Day)
        return bars;
    std::vector<SimBar> merged;
    for (const SimBar& b : bars) {
        // The first bar of a period supplies the open. Each later bar in that period updates the
        // date to its own, replaces the close, widens high and low, and adds its volume.
        if (!merged.empty() && SamePeriod(merged.back().date, b.date, period)) {
            SimBar& m = merged.back();
            m.date = b.date;
            m.close = b.close;
            m.high = std::max(m.high, b.high);
            m.low = std::min(m.low, b.low);
            m.volume += b.volume;
        } else {
            merged.push_back(b);
        }
    }
    return merged;
}

// Works for any date without checking suspension. cumLots holds the running total of lots at each
// minute.
SimDayMinutes DayMinutes(const SimSecurity& s, QDate day) {
    SimDayMinutes m;
    m.date = day;
    const DayChain c = WalkDays(s, day.toJulianDay());
    m.prevClose = c.prevClose;
    WalkMinutes(s, day.toJulianDay(), c.prevClose, c.close, m.price);
    std::array<qint64, kSessionMinutes> volume;
    MinuteVolumes(s, day.toJulianDay(), c.prevClose, m.price, volume);
    qint64 shares = 0;
    for (int i = 0; i < kSessionMinutes; ++i) {
        shares += volume[size_t(i)];
        m.cumLots[size_t(i)] = shares / 100;
    }
    return m;
}

} // namespace marketsim
