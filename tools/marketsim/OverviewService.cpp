/*
 * Builds the market-overview replies from one snapshot: A-share breadth and limit counts, a list
 * of indices sorted by change, concept sectors that moved, and cross-border flows derived from
 * index changes. BreadthOf feeds both the indicator and the index list. Wrapped adds the JSONP
 * callback for the two replies that take one. SectorMovesReply stamps each sector move with a time
 * derived from a hash of sector code and date, so repeated requests on one day agree.
 */
#include "marketsim/OverviewService.h"

#include "marketsim/SectorTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

struct Breadth {
    int up = 0, down = 0, flat = 0;
    int limitUp = 0, limitDown = 0, broken = 0;
};

// A tolerance of 1e-6 absorbs floating error. A zero limit never counts.
bool AtLimit(double price, double limit) {
    return limit > 0 && price >= limit - 1e-6;
}

// market: 1 Shanghai, 0 Shenzhen, -1 both.
Breadth BreadthOf(const MarketModel& model, const MarketSnapshot& snap, int market) {
    // Suspended securities are skipped. Every other security counts once in up, down or flat.
    // Broken means the high touched the up limit while the price is below it. Limit-down is
    // counted independently of the up-limit checks.
    Breadth b;
    for (const SimSecurity& s : model.securities()) {
        if (s.kind != SecKind::AShare || (market >= 0 && s.marketNo != market))
            continue;
        const SimQuote q = snap.quote(s);
        if (q.suspended)
            continue;
        (q.price > q.prevClose ? b.up : q.price < q.prevClose ? b.down : b.flat) += 1;
        if (AtLimit(q.price, q.limitUp))
            ++b.limitUp;
        else if (AtLimit(q.high, q.limitUp))
            ++b.broken;
        if (q.limitDown > 0 && q.price <= q.limitDown + 1e-6)
            ++b.limitDown;
    }
    return b;
}

// Example: Round(3.14159, 2) gives 3.14.
double Round(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

QByteArray Wrapped(const QString& callback, const QJsonObject& body) {
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Produces callback(json); with the compact JSON in between.
    return callback.toLatin1() + '(' + json + ");";
}

// The wall-clock moment of a session minute of the snapshot's day, as the
// services stamp their messages.
qint64 EpochOf(const MarketSnapshot& snap, int minute, int second) {
    // Uses the machine's system time zone, so the same session minute gives different epochs on
    // machines in different zones.
    const QDateTime at(snap.time().date, ShownTime(minute).addSecs(second), QTimeZone::systemTimeZone());
    return at.toSecsSinceEpoch();
}

// "1.x" looks up sh plus the code and "0.x" looks up sz plus the code. Any other prefix searches
// the outside indices by code, ignoring case. A secid without a dot leaves the code empty.
const SimSecurity* FindSecid(const MarketModel& model, const QString& secid) {
    const QString market = secid.section(QLatin1Char('.'), 0, 0);
    const QString code = secid.section(QLatin1Char('.'), 1);
    if (market == QLatin1String("1"))
        return model.find(QStringLiteral("sh") + code);
    if (market == QLatin1String("0"))
        return model.find(QStringLiteral("sz") + code);
    for (const SimSecurity& s : model.securities())
        if (s.kind == SecKind::OutsideIndex && s.code.compare(code, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Scrambles the bits so that neighbouring dates or codes give unrelated values.
quint64 Mix(quint64 x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

} // namespace

QByteArray MarketIndicatorReply(const MarketModel& model, const MarketSnapshot& snap) {
    const Breadth b = BreadthOf(model, snap, -1);
    const int moved = b.up + b.down;
    const int reached = b.limitUp + b.broken;
    // Temperature is the share of risers among securities that moved, and 50 when none moved: 300
    // up and 100 down give 75.00. The broken ratio is the percent of broken among those that
    // reached the up limit: 20 at the limit and 5 broken give 20.0.
    QJsonObject data{
        {QStringLiteral("market_temperature"), Round(moved > 0 ? 100.0 * b.up / moved : 50.0, 2)},
        {QStringLiteral("rise_count"), b.up},
        {QStringLiteral("fall_count"), b.down},
        {QStringLiteral("stay_count"), b.flat},
        {QStringLiteral("limit_up_count"), b.limitUp},
        {QStringLiteral("limit_down_count"), b.limitDown},
        {QStringLiteral("limit_up_broken_count"), b.broken},
        {QStringLiteral("limit_up_broken_ratio"), Round(reached > 0 ? 100.0 * b.broken / reached : 0.0, 4)},
        {QStringLiteral("trade_date"), snap.time().date.toString(QStringLiteral("yyyy-MM-dd"))},
    };
    const QJsonObject body{{QStringLiteral("code"), 0}, {QStringLiteral("data"), data}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QByteArray IndexUlistReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                           const QString& secids) {
    struct Row {
        QJsonObject item;
        double change = 0;
    };
    std::vector<Row> rows;
    // Unknown secids are dropped without a placeholder, so total can be lower than the number
    // asked.
    for (const QString& secid : secids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const SimSecurity* s = FindSecid(model, secid.trimmed());
        if (!s)
            continue;
        const SimQuote q = snap.quote(*s);
        const QString market = secid.trimmed().section(QLatin1Char('.'), 0, 0);
        Row row;
        // Rounding happens before the sort, so changes equal to two decimals keep their request
        // order under the stable sort.
        row.change = Round(q.changePercent(), 2);
        row.item = {{QStringLiteral("f14"), s->name},          {QStringLiteral("f12"), s->code},
                    {QStringLiteral("f13"), market.toInt()},   {QStringLiteral("f2"), Round(q.price, 2)},
                    {QStringLiteral("f3"), row.change},        {QStringLiteral("f4"), Round(q.change(), 2)},
                    {QStringLiteral("f6"), Round(q.amount, 0)}};
        // Only markets 0 and 1 get breadth. Each of those rows rescans every security, while other
        // indices get "-" in all three fields.
        if (market == QLatin1String("0") || market == QLatin1String("1")) {
            const Breadth b = BreadthOf(model, snap, market.toInt());
            row.item.insert(QStringLiteral("f104"), b.up);
            row.item.insert(QStringLiteral("f105"), b.down);
            row.item.insert(QStringLiteral("f106"), b.flat);
        } else
            for (const char* f : {"f104", "f105", "f106"})
                row.item.insert(QLatin1String(f), QStringLiteral("-"));
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.change > b.change; });
    QJsonArray diff;
    for (const Row& r : rows)
        diff.append(r.item);
    const QJsonObject data{{QStringLiteral("total"), int(diff.size())}, {QStringLiteral("diff"), diff}};
    return Wrapped(callback, {{QStringLiteral("rc"), 0}, {QStringLiteral("data"), data}});
}

// Only concept sectors are used. A sector's change is the mean over its unsuspended members. Its
// lead is the member with the largest absolute change, which may move against the mean.
QByteArray SectorMovesReply(const MarketModel& model, const MarketSnapshot& snap) {
    struct Move {
        const SimSector* sector;
        double change;
        const SimSecurity* lead;
        qint64 at;
    };
    std::vector<Move> moves;
    const SectorTable table(model);
    const int now = snap.time().minute;
    for (const SimSector& sector : table.sectors()) {
        if (sector.kind != SectorKind::Concept)
            continue;
        // best starts very low, so the first traded member always becomes lead. lead stays null
        // only when every member is suspended.
        double sum = 0, best = -1e9;
        int traded = 0;
        const SimSecurity* lead = nullptr;
        for (const SimSecurity* s : sector.members) {
            const SimQuote q = snap.quote(*s);
            if (q.suspended)
                continue;
            const double c = q.changePercent();
            sum += c;
            ++traded;
            if (std::abs(c) > best) {
                best = std::abs(c);
                lead = s;
            }
        }
        const double change = traded > 0 ? sum / traded : 0;
        // The threshold is 0.3 in changePercent's units, either way.
        if (std::abs(change) < 0.3 || !lead)
            continue;
        // The sector crossed its mark at some minute of the session so far.
        const quint64 h = Mix(quint64(qHash(sector.code)) ^ quint64(snap.time().date.toJulianDay()));
        // minute falls in 0..now, for example now 45 and h % 46 = 12 give minute 12. When it lands
        // on now, the second is capped at the current second so the stamp never lies ahead of the
        // snapshot.
        const int minute = now > 0 ? int(h % quint64(now + 1)) : 0;
        const int second = now > 0 || snap.time().second > 0 ? int((h >> 20) % 60) : 0;
        const qint64 at = minute == now ? EpochOf(snap, minute, std::min(second, snap.time().second))
                                        : EpochOf(snap, minute, second);
        moves.push_back({&sector, change, lead, at});
    }
    // Newest stamp first.
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at > b.at; });
    QJsonArray messages;
    for (const Move& m : moves) {
        const bool up = m.change > 0;
        const QString title = m.sector->name +
                              (up ? QStringLiteral("板块异动拉升，") : QStringLiteral("板块异动下跌，")) +
                              m.lead->name + (up ? QStringLiteral("领涨") : QStringLiteral("领跌"));
        messages.append(
            QJsonObject{{QStringLiteral("Id"), m.sector->code + QString::number(m.at)},
                        {QStringLiteral("BkjInfo"), QJsonObject{{QStringLiteral("Id"), m.sector->code},
                                                                {QStringLiteral("Name"), m.sector->name}}},
                        {QStringLiteral("BkYiDongType"), up ? 1 : 2},
                        {QStringLiteral("Title"), title},
                        {QStringLiteral("CreatedAt"), double(m.at)}});
    }
    const QJsonObject body{{QStringLiteral("Messages"), messages}, {QStringLiteral("HasMore"), false}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// p is the elapsed share of the session. The trend grows with sqrt(p) and saturates through tanh:
// a change of 1 and p 0.25 give 420000 × 0.7616 × 0.5 ≈ 159936. The waver runs three sine cycles
// over the session, scaled by 8% of scale and by p. A missing index leaves only the waver.
QByteArray NorthboundReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback) {
    // Money follows the composite's mood, builds up over the session and
    // wavers on the way: 万 of net buying so far.
    auto flow = [&](const char* indexId, double scale, double phase) {
        const SimSecurity* index = model.find(QLatin1String(indexId));
        const double change = index ? snap.quote(*index).changePercent() : 0.0;
        const double p = double(snap.time().sessionSecond()) / (kSessionMinutes * 60.0);
        const double trend = scale * std::tanh(change) * std::sqrt(p);
        const double waver = scale * 0.08 * std::sin(p * 6.2832 * 3 + phase) * p;
        return Round(trend + waver, 2);
    };
    // The remaining amount is the fixed quota minus the net flow so far.
    auto side = [](double net, double quota) {
        return QJsonObject{{QStringLiteral("status"), 1},
                           {QStringLiteral("dayNetAmtIn"), net},
                           {QStringLiteral("dayAmtRemain"), Round(quota - net, 2)},
                           {QStringLiteral("dayAmtThreshold"), quota}};
    };
    // Outbound directions use negative scales, so they move against the composite's change.
    const QJsonObject data{{QStringLiteral("hk2sh"), side(flow("sh000001", 420000, 0.7), 5200000)},
                           {QStringLiteral("hk2sz"), side(flow("sz399001", 380000, 2.1), 5200000)},
                           {QStringLiteral("sh2hk"), side(flow("sh000001", -120000, 1.3), 4200000)},
                           {QStringLiteral("sz2hk"), side(flow("sz399001", -90000, 2.9), 4200000)}};
    return Wrapped(callback, {{QStringLiteral("rc"), 0}, {QStringLiteral("data"), data}});
}

} // namespace marketsim
