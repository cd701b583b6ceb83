/*
 * Turns the day's precomputed price walk into the views a reply needs: quotes, recent trades,
 * order books, volume ratios and yesterday's limit lists. Every number comes either from the
 * DayBook row at the snapshot's minute or from hashed draws keyed by the security's seed, the day
 * and a salt. Repeated calls on the same snapshot therefore give the same answer without any
 * stored state. Futures have no row of their own; their prices are the underlying index's row
 * scaled by a daily basis and rounded to tick. Indexes get quotes but no trades or book.
 */
#include "marketsim/MarketModel.h"

#include "marketsim/SimRandom.h"
#include "marketsim/Suspensions.h"

#include <algorithm>
#include <cmath>

using namespace marketsim;

namespace {

// Distinct salts keep the random streams for the basis, the trades and each book side apart for
// the same seed and day.
enum Salt : int { kFuturesBasis = 60, kTrade = 70, kBookBid = 80, kBookAsk = 81 };

// Futures limits are plus or minus 10% of the futures' previous close.
constexpr double kFuturesLimit = 0.10;

// Domestic and outside indexes have no trades.
bool Trades(const SimSecurity& s) {
    return s.kind != SecKind::Index && s.kind != SecKind::OutsideIndex;
}

// Converts a quantity into the units its price applies to, so price times quantity times unit is
// the money value.
double TradeUnit(const SimSecurity& s) {
    if (s.kind == SecKind::AShare)
        return 100.0; // quantities are lots of 100 shares
    if (s.kind == SecKind::Futures)
        return s.multiplier;
    return 1.0;
}

// For an A-share, if (h>>8)%200 is 49 and (h>>24)%16 is 0, the quantity is (1+49)*10 = 500 lots.
// Hong Kong uses a quarter of the spread in hundreds of shares, and futures get 1 to 12 lots with
// no large orders.
qint64 TradeQuantity(const SimSecurity& s, std::uint64_t h) {
    const qint64 spread = static_cast<qint64>((h >> 8) % 200);
    const qint64 big = (h >> 24) % 16 == 0 ? 10 : 1; // now and then a large order
    switch (s.kind) {
    case SecKind::HongKong:
        return (1 + spread / 4) * 100 * big;
    case SecKind::Futures:
        return 1 + spread % 12;
    default:
        return (1 + spread) * big;
    }
}

// The sealed side's first level gets sixty times the normal size. An A-share draw of 95 gives 100
// lots normally and 6000 when sealed.
qint64 RestingQuantity(const SimSecurity& s, std::uint64_t h, bool sealedSide) {
    qint64 q;
    switch (s.kind) {
    case SecKind::HongKong:
        q = (1 + static_cast<qint64>(h % 400)) * 100;
        break;
    case SecKind::Futures:
        q = 1 + static_cast<qint64>(h % 40);
        break;
    default:
        q = 5 + static_cast<qint64>(h % 1500);
        break;
    }
    return sealedSide ? q * 60 : q;
}

} // namespace

// With contractOrder 0 the result lies between -0.35% and +0.05%, and each further step adds 0.4%
// of discount; the draw is fixed per contract and day.
double MarketSnapshot::futuresBasis(const SimSecurity& s, qint64 day) const {
    // Index futures mostly trade at a discount that widens with time to expiry.
    return -(0.0015 + 0.004 * s.contractOrder) + 0.004 * (Uniform(Draw(s.seed, day, kFuturesBasis)) - 0.5);
}

double MarketSnapshot::minutePrice(const SimSecurity& s, int minute) const {
    if (s.kind != SecKind::Futures)
        return FDay->at(s.index).price[minute];
    // The underlying index's minute price is scaled by the basis of the snapshot's date.
    const SimSecurity* index = FModel->find(s.underlying);
    const double basis = futuresBasis(s, FTime.date.toJulianDay());
    return RoundToTick(s, FDay->at(index->index).price[minute] * (1 + basis));
}

SimQuote MarketSnapshot::futuresQuote(const SimSecurity& s) const {
    const SimSecurity* index = FModel->find(s.underlying);
    const SecurityDay& d = FDay->at(index->index);
    const int m = FTime.minute;
    const qint64 day = FTime.date.toJulianDay();
    const double factor = 1 + futuresBasis(s, day);
    SimQuote q;
    q.security = &s;
    // The previous close uses the basis drawn for the calendar day before, so the change reflects
    // both the index move and the basis shift.
    q.prevClose = RoundToTick(s, d.prevClose * (1 + futuresBasis(s, day - 1)));
    q.open = RoundToTick(s, d.price[0] * factor);
    q.price = RoundToTick(s, d.price[m] * factor);
    q.high = RoundToTick(s, d.high[m] * factor);
    q.low = RoundToTick(s, d.low[m] * factor);
    // For a previous close of 4000, the limits are 4400 and 3600 before tick rounding.
    q.limitUp = RoundToTick(s, q.prevClose * (1 + kFuturesLimit));
    q.limitDown = RoundToTick(s, q.prevClose * (1 - kFuturesLimit));
    // Futures trade through the day in step with their index.
    const double doneShare =
        static_cast<double>(d.cumVolume[m]) / std::max<qint64>(1, d.cumVolume[kSessionMinutes - 1]);
    // The day's lots fall between 70% and 130% of dailyVolume; salt kFuturesBasis+1 keeps this
    // draw apart from the basis.
    const double dayLots = s.dailyVolume * (0.7 + 0.6 * Uniform(Draw(s.seed, day, kFuturesBasis + 1)));
    // The lots so far are the day's lots times the share of the index's full-day volume done by
    // this minute; the max with 1 avoids dividing by zero.
    q.volume = std::llround(dayLots * doneShare);
    q.amount = q.volume * (q.open + q.price) / 2 * s.multiplier;
    // The outer share copies the index's outer share at this minute.
    q.outerVolume =
        static_cast<qint64>(q.volume * (double(d.cumOuter[m]) / std::max<qint64>(1, d.cumVolume[m])));
    q.innerVolume = q.volume - q.outerVolume;
    return q;
}

SimQuote MarketSnapshot::quote(const SimSecurity& s) const {
    if (s.kind == SecKind::Futures)
        return futuresQuote(s);
    const SecurityDay& d = FDay->at(s.index);
    const int m = FTime.minute;
    SimQuote q;
    q.security = &s;
    q.prevClose = d.prevClose;
    q.limitUp = d.limitUp;
    q.limitDown = d.limitDown;
    q.suspended = SuspendedOn(s, FTime.date);
    // A suspended security reports open, high, low and volume as 0, with its price left at the
    // previous close.
    if (q.suspended) {
        q.price = d.prevClose;
        return q;
    }
    q.open = d.price[0];
    q.price = d.price[m];
    q.high = d.high[m];
    q.low = d.low[m];
    q.volume = d.cumVolume[m];
    q.amount = d.cumAmount[m];
    q.outerVolume = d.cumOuter[m];
    q.innerVolume = q.volume - q.outerVolume;
    return q;
}

std::vector<SimTrade> MarketSnapshot::trades(const SimSecurity& s, int count) const {
    std::vector<SimTrade> out;
    if (!Trades(s) || SuspendedOn(s, FTime.date))
        return out;
    // One trade every three session seconds; trade j happened at second 3j.
    const qint64 day = FTime.date.toJulianDay();
    // At session second 125, the newest trade is j=41, at second 123 in minute 2.
    const int newest = FTime.sessionSecond() / 3;
    // The loop stops at count or after j=0, so early in the session fewer trades come back.
    for (int j = newest; j >= 0 && static_cast<int>(out.size()) < count; --j) {
        const int second = j * 3;
        const int minute = second / 60;
        const std::uint64_t h = Draw(s.seed, day, kTrade, j);
        SimTrade t;
        t.time = ShownTime(minute).addSecs(second % 60);
        t.price = minutePrice(s, minute);
        // The side leans with the move from the previous minute: 65% buys after a rise, 35% after
        // a fall, and even otherwise. The first minute compares against itself.
        const double before = minute > 0 ? minutePrice(s, minute - 1) : t.price;
        t.buy = Uniform(h) < (t.price > before ? 0.65 : t.price < before ? 0.35 : 0.5);
        t.quantity = TradeQuantity(s, h);
        // For an A-share, 500 lots at 10.00 give an amount of 500000.
        t.amount = std::round(t.price * t.quantity * TradeUnit(s));
        // Serials count from 1 at the session's first trade, so each trade keeps its serial across
        // snapshots of the same day.
        t.serial = j + 1;
        out.push_back(t);
    }
    return out;
}

SimOrderBook MarketSnapshot::book(const SimSecurity& s, int levels) const {
    SimOrderBook b;
    // Both sides always have exactly levels entries; the unfilled ones keep price 0.
    b.bids.resize(levels);
    b.asks.resize(levels);
    const SimQuote q = quote(s);
    if (q.suspended || s.kind == SecKind::Index || s.kind == SecKind::OutsideIndex)
        return b;
    // At limit-up the ask side is empty and the first bid carries the heavy sealed size;
    // limit-down is the mirror case.
    const bool sealedUp = q.limitUp > 0 && q.price >= q.limitUp;
    const bool sealedDown = q.limitDown > 0 && q.price <= q.limitDown;
    const double bid1 = sealedDown ? 0 : q.price;
    // Normally bid1 is the last price and ask1 is one tick above it. At limit-down the asks start
    // at the price and the bids are empty.
    const double ask1 = sealedUp ? 0 : sealedDown ? q.price : q.price + s.tick;
    const qint64 day = FTime.date.toJulianDay();
    for (int i = 0; i < levels; ++i) {
        const double bid = RoundToTick(s, bid1 - i * s.tick);
        // Bids stop below one tick and below limit-down. A price of 10.00 with tick 0.01 gives
        // bids of 10.00, 9.99, 9.98 and so on.
        if (bid1 > 0 && bid >= s.tick && (q.limitDown <= 0 || bid >= q.limitDown))
            b.bids[i] = {bid, RestingQuantity(s, Draw(s.seed, day, kBookBid, FTime.minute * 16 + i),
                                              sealedUp && i == 0)};
        const double ask = RoundToTick(s, ask1 + i * s.tick);
        // Asks stop above limit-up.
        if (ask1 > 0 && (q.limitUp <= 0 || ask <= q.limitUp))
            b.asks[i] = {ask, RestingQuantity(s, Draw(s.seed, day, kBookAsk, FTime.minute * 16 + i),
                                              sealedDown && i == 0)};
    }
    return b;
}

double MarketSnapshot::volumeRatio(const SimQuote& q) const {
    // Compares volume so far with dailyVolume spread evenly over the minutes elapsed; half the
    // day's volume at the halfway minute gives 1.0.
    const double expected = q.security->dailyVolume * (FTime.minute + 1) / kSessionMinutes;
    return expected > 0 ? q.volume / expected : 0.0;
}

template <class Test> std::vector<const SimSecurity*> MarketSnapshot::aSharesWhere(Test test) const {
    // Every summary is prepared first, so the test below reads finished ones.
    FDay->summarizeAll();
    std::vector<const SimSecurity*> out;
    for (const SimSecurity& s : FModel->securities())
        if (s.kind == SecKind::AShare && test(FDay->summary(s.index)))
            out.push_back(&s);
    return out;
}

std::vector<const SimSecurity*> MarketSnapshot::limitUpYesterday() const {
    // A streak of one or more counts as a limit-up close yesterday.
    return aSharesWhere([](const DaySummary& d) { return d.upStreakYesterday >= 1; });
}

std::vector<const SimSecurity*> MarketSnapshot::limitUpStreakYesterday() const {
    return aSharesWhere([](const DaySummary& d) { return d.upStreakYesterday >= 2; });
}

std::vector<const SimSecurity*> MarketSnapshot::touchedLimitYesterday() const {
    return aSharesWhere([](const DaySummary& d) { return d.touchedUpYesterday; });
}
