/*
 * Works out each security's day lazily and at most once. summary walks the price history to get
 * the previous close, close, limits and yesterday's limit-up record. at builds on that summary by
 * replaying the day's minutes and filling the running series. Each slot has its own once flags, so
 * concurrent callers for one index wait for a single computation while different indices proceed
 * independently. summarizeAll fills every summary from both ends on two threads.
 */
#include "marketsim/DayBook.h"

#include "marketsim/SimRandom.h"

#include <algorithm>
#include <thread>

namespace marketsim {

namespace {

// True only when yesterday did not close at the limit but its minute walk reached it. The limit
// comes from the close before yesterday, and the check replays yesterday's whole minute series.
bool TouchedUpButFellBack(const SimSecurity& s, qint64 day, const DayChain& c) {
    if (s.limitRate <= 0 || s.suspended)
        return false;
    const double up = LimitPrice(s, c.prevPrevClose, +1);
    if (c.prevClose >= up)
        return false;
    MinuteSeries yesterday;
    WalkMinutes(s, day - 1, c.prevPrevClose, c.prevClose, yesterday);
    return *std::max_element(yesterday.begin(), yesterday.end()) >= up;
}

// Rising minutes put about 62% of their volume on the outer side and falling ones 38%, each
// shifted by up to 5 points. E.g. 1000 shares on a rising minute with a centred draw give 620,
// truncated toward zero.
void FillRunningSeries(const SimSecurity& s, qint64 day, SecurityDay& d) {
    std::array<qint64, kSessionMinutes> volume;
    MinuteVolumes(s, day, d.prevClose, d.price, volume);
    double high = d.price[0], low = d.price[0], amount = 0;
    qint64 cumVolume = 0, cumOuter = 0;
    for (int m = 0; m < kSessionMinutes; ++m) {
        const double p = d.price[m];
        high = std::max(high, p);
        low = std::min(low, p);
        // A positive amountPerShare replaces the minute price when volume is turned into amount.
        const double perShare = s.amountPerShare > 0 ? s.amountPerShare : p;
        amount += volume[m] * perShare;
        cumVolume += volume[m];
        // Rising minutes trade more at the ask (outer volume), falling ones at the bid.
        const double rise = m == 0 ? p - d.prevClose : p - d.price[m - 1];
        const double share = (rise > 0   ? 0.62
                              : rise < 0 ? 0.38
                                         : 0.5) +
                             0.1 * (Uniform(Draw(s.seed, day, 40, m)) - 0.5);
        cumOuter += static_cast<qint64>(volume[m] * share);
        d.high[m] = high;
        d.low[m] = low;
        d.cumAmount[m] = amount;
        d.cumVolume[m] = cumVolume;
        d.cumOuter[m] = cumOuter;
    }
}

} // namespace

// Allocates one default slot per security; the vector is held by reference, not copied.
DayBook::DayBook(const std::vector<SimSecurity>& securities, QDate date)
    : FDate(date), FSecurities(securities), FSlots(std::make_unique<Slot[]>(securities.size())) {}

const DaySummary& DayBook::summary(int index) const {
    Slot& slot = FSlots[index];
    std::call_once(slot.summaryOnce, [&] {
        const SimSecurity& s = FSecurities[index];
        const qint64 day = FDate.toJulianDay();
        const DayChain c = WalkDays(s, day);
        DaySummary& d = slot.summary;
        d.prevClose = c.prevClose;
        d.close = c.close;
        // Securities without a positive limit rate keep both limits at 0.
        if (s.limitRate > 0) {
            d.limitUp = LimitPrice(s, c.prevClose, +1);
            d.limitDown = LimitPrice(s, c.prevClose, -1);
        }
        d.upStreakYesterday = c.upStreakBefore;
        d.touchedUpYesterday = TouchedUpButFellBack(s, day, c);
    });
    return slot.summary;
}

void DayBook::summarizeAll() const {
    if (FAllSummarized.load(std::memory_order_acquire))
        return;
    // The caller walks from the front and a second thread from the back, meeting at half.
    // call_once keeps an index reached by both, or by another request meanwhile, from being worked
    // twice.
    const int half = size() / 2;
    std::thread back([this, half] {
        for (int i = size() - 1; i >= half; --i)
            summary(i);
    });
    for (int i = 0; i < half; ++i)
        summary(i);
    back.join();
    // The flag is set only after join, so a later call that skips the loops finds every summary
    // finished.
    FAllSummarized.store(true, std::memory_order_release);
}

const SecurityDay& DayBook::at(int index) const {
    Slot& slot = FSlots[index];
    std::call_once(slot.dayOnce, [&] {
        auto d = std::make_unique<SecurityDay>();
        // Copies the summary fields into the day's base part; this computes the summary first if
        // needed.
        static_cast<DaySummary&>(*d) = summary(index);
        const SimSecurity& s = FSecurities[index];
        const qint64 day = FDate.toJulianDay();
        WalkMinutes(s, day, d->prevClose, d->close, d->price);
        FillRunningSeries(s, day, *d);
        // Published through the unique_ptr inside call_once, so the returned reference stays valid
        // for the book's life.
        slot.day = std::move(d);
    });
    return *slot.day;
}

} // namespace marketsim
