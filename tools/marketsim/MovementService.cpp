/*
 * Works out each trading day's unusual movements from the simulated minute prices and serves them
 * as a paged JSONP list. WorkOutDay takes one snapshot per session minute and picks a sample of
 * unsuspended A-shares by seed. For each one it builds a DaySeries, and DayEvents scans the
 * auction, optionally earlier days, then every minute, appending SimMovement records that are
 * finally ordered by publish second. DayMovements caches those lists per date behind a mutex and
 * keeps at most three dates. MovementsUntil keeps what is published by the snapshot's second, and
 * MovementsReply keeps the asked types, newest first, and writes one page.
 */
#include "marketsim/MovementService.h"

#include "marketsim/PriceHistory.h"
#include "marketsim/PriceWalk.h"
#include "marketsim/SimRandom.h"
#include "marketsim/Suspensions.h"
#include "marketsim/TextOut.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace marketsim {

namespace {

// Separate salts keep the draw for a movement's second and the draw for a large trade's share
// fraction independent of each other.
enum Salt : int { kSecondSalt = 70, kShareSalt = 71 };

// One A-share in this many moves on the feed; one mover in kHistoryEvery also
// has the movements that need earlier days.
constexpr quint64 kMoverEvery = 6;
// Applied to seed / kMoverEvery, so history is scanned only for seeds that are multiples of 72:
// seed 72 is a mover with history, seed 6 a mover without.
constexpr quint64 kHistoryEvery = 12;
// Per type and per security: once a type fires at minute 40, it cannot fire again before minute
// 70.
constexpr int kCooldownMinutes = 30;

// The minute series of one security for the whole day, read from the model.
struct DaySeries {
    const SimSecurity* s = nullptr;
    double prevClose = 0, limitUp = 0, limitDown = 0;
    // Indexed by session minute. volume and outer are running totals for the day, which is why
    // Trade takes the difference of neighbouring minutes.
    std::array<double, kSessionMinutes> price{}, low{}, high{};
    std::array<qint64, kSessionMinutes> volume{}, outer{};
};

// Holds references to the series and the output vector, so both must outlive it. LastMinute lives
// in the instance, so cooldowns are per security and per day.
class DayEvents {
public:
    DayEvents(const DaySeries& d, QDate date, std::vector<SimMovement>& out) : D(d), Date(date), Out(out) {}

    // Movements land in Out in this order. The later stable sort by second keeps that order among
    // movements that share a second.
    void Run(bool withHistory) {
        Auction();
        if (withHistory)
            History();
        for (int m = 0; m < kSessionMinutes; ++m)
            Minute(m);
    }

private:
    const DaySeries& D;
    QDate Date;
    std::vector<SimMovement>& Out;
    std::map<int, int> LastMinute; // type -> minute of its last movement

    // Half a tick of tolerance: with tick 0.01 and limitUp 11.00, any price from 10.995 counts. A
    // zero limit never matches.
    bool AtUp(double p) const { return D.limitUp > 0 && p >= D.limitUp - D.s->tick / 2; }
    bool AtDown(double p) const { return D.limitDown > 0 && p <= D.limitDown + D.s->tick / 2; }

    // Returns without adding anything while the type is still cooling down; auction movements skip
    // the check but still record their minute. tm is HHMMSS of the shown time, so 9:35:12 becomes
    // 93512.
    void Add(int minute, int type, double number, bool shares = false, bool auction = false) {
        const auto last = LastMinute.find(type);
        if (!auction && last != LastMinute.end() && minute - last->second < kCooldownMinutes)
            return;
        LastMinute[type] = minute;
        SimMovement mv;
        const int sec =
            auction ? 0 : int(Draw(D.s->seed, Date.toJulianDay(), kSecondSalt, minute * 8 + type) % 60);
        mv.second = auction ? -300 : minute * 60 + sec;
        const QTime shown = auction ? QTime(9, 25) : ShownTime(minute).addSecs(sec);
        mv.tm = shown.hour() * 10000 + shown.minute() * 100 + shown.second();
        mv.type = type;
        mv.code = D.s->code;
        mv.marketNo = D.s->marketNo;
        mv.nameUtf8 = D.s->nameUtf8;
        mv.number = number;
        mv.shares = shares;
        mv.price = D.price[size_t(minute)];
        mv.limitUp = D.limitUp;
        mv.limitDown = D.limitDown;
        Out.push_back(mv);
    }

    void Auction() {
        // Needs prevClose > 0, which WorkOutDay checks. Example: a prevClose of 10.00 and a
        // first-minute price of 10.25 give a gap of 0.025, so 8207 is added with number 0.025.
        const double gap = D.price[0] / D.prevClose - 1;
        if (gap >= 0.02)
            Add(0, 8207, gap, false, true);
        else if (gap <= -0.02)
            Add(0, 8208, gap, false, true);
    }

    void History() {
        const QDate yesterday = PreviousTradingDay(Date);
        const SimDayMinutes y = DayMinutes(*D.s, yesterday);
        const auto [yLow, yHigh] = std::minmax_element(y.price.begin(), y.price.end());
        std::vector<double> closes; // the previous trading days, newest first
        // Steps back over weekdays only until exactly 60 closes are held. closes[0] is yesterday's
        // close and closes[59] the oldest.
        for (QDate d = yesterday; closes.size() < 60; d = PreviousTradingDay(d))
            closes.push_back(WalkDays(*D.s, d.toJulianDay()).close);
        // A crossing needs the previous close and the open on opposite sides of the five-day
        // average. Example: ma5 10.0, prevClose 9.9 and open 10.1 give 8209 with 0.01.
        double ma5 = 0;
        for (int k = 0; k < 5; ++k)
            ma5 += closes[size_t(k)] / 5;
        const double open = D.price[0];
        if (open > ma5 && D.prevClose < ma5)
            Add(0, 8209, open / ma5 - 1);
        else if (open < ma5 && D.prevClose > ma5)
            Add(0, 8210, open / ma5 - 1);
        // Minute 5's low and high are compared with yesterday's whole minute range. The number is
        // the fraction above yesterday's high, or below yesterday's low (negative).
        const int settled = 5; // a gap counts once the first minutes left it open
        if (D.low[settled] > *yHigh)
            Add(settled, 8211, D.low[settled] / *yHigh - 1);
        else if (D.high[settled] < *yLow)
            Add(settled, 8212, D.high[settled] / *yLow - 1);
        // base60 is the close 60 trading days back. Each of the four checks fires at most once a
        // day, at the first minute that crosses. Example: base60 8.00 and a price of 10.00 give
        // 0.25, so 8215.
        const auto [low60, high60] = std::minmax_element(closes.begin(), closes.end());
        const double base60 = closes.back();
        bool newHigh = false, newLow = false, bigUp = false, bigDown = false;
        for (int m = 0; m < kSessionMinutes; ++m) {
            const double p = D.price[size_t(m)];
            if (!newHigh && (newHigh = p > *high60))
                Add(m, 8213, p / 100);
            if (!newLow && (newLow = p < *low60))
                Add(m, 8214, p / 100);
            if (!bigUp && (bigUp = p / base60 - 1 >= 0.25))
                Add(m, 8215, p / base60 - 1);
            if (!bigDown && (bigDown = p / base60 - 1 <= -0.25))
                Add(m, 8216, p / base60 - 1);
        }
    }

    // Minute 0 compares with prevClose, so an open at the limit counts as reaching it. Leaving a
    // limit, runs and trades need the previous minute, so they start at minute 1.
    void Minute(int m) {
        const double p = D.price[size_t(m)];
        const double before = m > 0 ? D.price[size_t(m - 1)] : D.prevClose;
        if (AtUp(p) && !AtUp(before))
            Add(m, 4, p / 100);
        if (AtDown(p) && !AtDown(before))
            Add(m, 8, p / 100);
        if (m == 0)
            return;
        if (AtUp(before) && !AtUp(p))
            Add(m, 16, p / 100);
        if (AtDown(before) && !AtDown(p))
            Add(m, 32, p / 100);
        Runs(m, p);
        Trade(m);
    }

    // A five-minute change of at least ±1.2% fires, for example 10.00 to 10.13 is 0.013, giving
    // 8201. The ten-minute window holds the 11 prices from m-10 to m.
    void Runs(int m, double p) {
        if (m >= 5) {
            const double run = p / D.price[size_t(m - 5)] - 1;
            if (run >= 0.012)
                Add(m, 8201, run);
            else if (run <= -0.012)
                Add(m, 8204, run);
        }
        if (m < 10)
            return;
        const auto first = D.price.begin() + (m - 10), last = D.price.begin() + m + 1;
        const double lo = *std::min_element(first, last), hi = *std::max_element(first, last);
        // A rebound needs p at least 1% above the window low, that low not at the window's first
        // minute, and the low under the previous close.
        if (p / lo - 1 >= 0.01 && *first > lo && lo < D.prevClose)
            Add(m, 8202, p / lo - 1);
        // A dive needs the window high to be at least 3% above the previous close and p at least
        // 1% below that high.
        if (hi / D.prevClose - 1 >= 0.03 && p / hi - 1 <= -0.01)
            Add(m, 8203, p / hi - 1);
    }

    // pace is the average volume per minute of dailyVolume. A minute of at least 3.5 times pace
    // reports a fraction of it, rounded to 100 shares. Example: pace 1000, traded 4000 and a
    // Uniform of 0.5 give part 0.35 and 1400 shares. The type depends on whether at least half was
    // bought.
    void Trade(int m) {
        const double pace = D.s->dailyVolume / kSessionMinutes;
        const qint64 traded = D.volume[size_t(m)] - D.volume[size_t(m - 1)];
        const qint64 bought = D.outer[size_t(m)] - D.outer[size_t(m - 1)];
        if (pace <= 0 || traded <= 0)
            return;
        if (traded >= 3.5 * pace) {
            const double part = 0.2 + 0.3 * Uniform(Draw(D.s->seed, Date.toJulianDay(), kShareSalt, m));
            const double shares = std::round(traded * part / 100) * 100;
            Add(m, bought * 2 >= traded ? 8193 : 8194, shares, true);
        }
        // Bought minus sold in this minute. An absolute imbalance of at least 1.5 times pace is
        // reported as a share count.
        const qint64 imbalance = bought - (traded - bought);
        if (std::abs(double(imbalance)) >= 1.5 * pace)
            Add(m, imbalance > 0 ? 64 : 128, std::abs(double(imbalance)), true);
    }
};

// Expects kSessionMinutes snapshots. prevClose and the limits are overwritten each minute, so the
// last minute's quote supplies them.
DaySeries SeriesOf(const std::vector<MarketSnapshot>& minutes, const SimSecurity& s) {
    DaySeries d;
    d.s = &s;
    for (int m = 0; m < kSessionMinutes; ++m) {
        const SimQuote q = minutes[size_t(m)].quote(s);
        d.prevClose = q.prevClose;
        d.limitUp = q.limitUp;
        d.limitDown = q.limitDown;
        d.price[size_t(m)] = q.price;
        d.low[size_t(m)] = q.low;
        d.high[size_t(m)] = q.high;
        d.volume[size_t(m)] = q.volume;
        d.outer[size_t(m)] = q.outerVolume;
    }
    return d;
}

std::shared_ptr<const std::vector<SimMovement>> WorkOutDay(const MarketModel& model, QDate date) {
    std::vector<MarketSnapshot> minutes;
    const QDateTime midnight(date, QTime(0, 0));
    for (int m = 0; m < kSessionMinutes; ++m)
        minutes.push_back(model.snapshotAt(midnight.addSecs(qint64(m) * 60)));
    auto out = std::make_shared<std::vector<SimMovement>>();
    for (const SimSecurity& s : model.securities()) {
        // Keeps only A-shares that are not suspended on the date and whose seed is a multiple of
        // kMoverEvery.
        if (s.kind != SecKind::AShare || SuspendedOn(s, date) || s.seed % kMoverEvery != 0)
            continue;
        const DaySeries d = SeriesOf(minutes, s);
        // Skipping a zero or negative prevClose keeps every ratio against it from dividing by
        // zero.
        if (d.prevClose <= 0)
            continue;
        DayEvents(d, date, *out).Run((s.seed / kMoverEvery) % kHistoryEvery == 0);
    }
    // Auction movements at second -300 sort first. The stable sort keeps each security's insertion
    // order among equal seconds.
    std::stable_sort(out->begin(), out->end(),
                     [](const SimMovement& a, const SimMovement& b) { return a.second < b.second; });
    return out;
}

// The securities and their walk are the same in every model, so a day is
// worked out once per process.
std::shared_ptr<const std::vector<SimMovement>> DayMovements(const MarketModel& model, QDate date) {
    // The lock is held through WorkOutDay, so concurrent requests for any date wait instead of
    // computing twice. Once more than three dates are held, the earliest is dropped, or the next
    // one if the earliest is the date just asked. Callers keep their shared_ptr alive after
    // eviction.
    static std::mutex lock;
    static std::map<QDate, std::shared_ptr<const std::vector<SimMovement>>> days;
    std::lock_guard guard(lock);
    auto& day = days[date];
    if (!day)
        day = WorkOutDay(model, date);
    if (days.size() > 3)
        days.erase(days.begin()->first == date ? std::next(days.begin()) : days.begin());
    return day;
}

void AppendMovement(std::string& out, const SimMovement& mv) {
    out.append("{\"tm\":");
    AppendInt(out, mv.tm);
    out.append(",\"c\":\"");
    Append(out, mv.code);
    out.append("\",\"m\":");
    AppendInt(out, mv.marketNo);
    out.append(",\"n\":\"");
    AppendJsonEscaped(out, mv.nameUtf8);
    out.append("\",\"t\":");
    AppendInt(out, mv.type);
    // As the live feed writes it: the number, the price at the movement and
    // the number again, as one text.
    std::string number;
    // Share counts are written as integers and fractions with six decimals. Example: 0.0123 at
    // price 10.42 gives "0.012300,10.42000,0.012300".
    if (mv.shares)
        AppendInt(number, static_cast<long long>(mv.number));
    else
        AppendFixed(number, mv.number, 6);
    out.append(",\"i\":\"");
    out.append(number);
    out.push_back(',');
    AppendFixed(out, mv.price, 5);
    out.push_back(',');
    out.append(number);
    out.append("\"}");
}

} // namespace

// A movement is included once its second is at or before the session second, so auction movements
// at -300 appear from the auction on. Returns copies, oldest first.
std::vector<SimMovement> MovementsUntil(const MarketModel& model, const MarketSnapshot& snap) {
    const auto day = DayMovements(model, snap.time().date);
    const int now = snap.time().sessionSecond();
    std::vector<SimMovement> out;
    for (const SimMovement& mv : *day)
        if (mv.second <= now)
            out.push_back(mv);
    return out;
}

QByteArray MovementsReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                          const QString& types, int pageIndex, int pageSize) {
    // Each item goes through toInt, so a non-numeric item becomes type 0. An empty set skips
    // working out the day entirely.
    QSet<int> wanted;
    for (const QString& item : types.split(QLatin1Char(','), Qt::SkipEmptyParts))
        wanted.insert(item.trimmed().toInt());
    std::vector<const SimMovement*> rows;
    const std::vector<SimMovement> published =
        wanted.isEmpty() ? std::vector<SimMovement>{} : MovementsUntil(model, snap);
    // Walking backwards gives newest first. rows points into published, which lives until the
    // function returns.
    for (auto it = published.rbegin(); it != published.rend(); ++it)
        if (wanted.contains(it->type))
            rows.push_back(&*it);
    std::string out;
    Append(out, callback);
    out.append("({\"rc\":0,\"rt\":4,\"svr\":1,\"lt\":1,\"full\":1,\"data\":{\"tc\":");
    // tc counts every matching row, not just those on this page.
    AppendInt(out, static_cast<long long>(rows.size()));
    out.append(",\"allstock\":[");
    // A pageSize under 1 is treated as 1 and a negative pageIndex as 0. Page 2 of size 64 writes
    // rows 128 to 191, or fewer at the end.
    const qint64 size = std::max(pageSize, 1);
    const qint64 first = std::max(pageIndex, 0) * size;
    for (qint64 k = first; k < qint64(rows.size()) && k < first + size; ++k) {
        if (k > first)
            out.push_back(',');
        AppendMovement(out, *rows[size_t(k)]);
    }
    out.append("]}});");
    return ToBytes(out);
}

} // namespace marketsim
