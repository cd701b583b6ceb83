/*
 * Answers the company-survey feeds: SurveyReply matches a lowercased path, and for one path also a
 * query value, to a reply builder and returns that builder's body with a content type. When
 * nothing matches it returns nothing. Each builder first resolves its own form of security id to
 * an A-share of the model. It then builds the story from draws on the security's seed and from the
 * snapshot's quotes and date. Quarters is the shared financial history read by both BasicReply and
 * MainTargetReply, so their revenues and profits come from the same per-quarter figures. An
 * unknown security yields the feed's empty form rather than an error.
 */
#include "marketsim/SurveyService.h"

#include "marketsim/SectorTable.h"
#include "marketsim/SimRandom.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace marketsim {

namespace {

const char* const kJsonType = "application/json; charset=utf-8";
const char* const kScriptType = "application/javascript; charset=utf-8";

// Only a plain dotted script name is echoed back into a reply.
QString PlainCallback(const QString& cb) {
    // Keeps only ASCII letters and digits, underscores and dots, then cuts the result to 128
    // characters, so "a(b);c" becomes "abc".
    QString out;
    for (QChar c : cb)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') || c == QLatin1Char('.'))
            out.append(c);
    return out.left(128);
}

// Produces compact JSON of an array or an object; any other value goes through toObject and so
// prints as {}.
QByteArray Json(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// Looks up the id in lowercase and accepts only A-shares, so an index or another kind with that id
// gives nullptr.
const SimSecurity* AShare(const MarketModel& model, const QString& id) {
    const SimSecurity* s = model.find(id.toLower());
    return s && s->kind == SecKind::AShare ? s : nullptr;
}

// "600000.SS" / "000001.SZ"
const SimSecurity* BySymbol(const MarketModel& model, const QString& symbol) {
    // Splits at the first dot: "600000.SS" gives market SS, prefix sh and id sh600000. Any other
    // non-empty market maps to sz, and a symbol without a dot has an empty market and gives
    // nullptr.
    const QString market = symbol.section(QLatin1Char('.'), 1).toUpper();
    const QString prefix = market == QLatin1String("SS") ? QStringLiteral("sh") : QStringLiteral("sz");
    return market.isEmpty() ? nullptr : AShare(model, prefix + symbol.section(QLatin1Char('.'), 0, 0));
}

// "1.600000" / "0.000001"
const SimSecurity* BySecID(const MarketModel& model, const QString& secid) {
    // The part before the dot picks the exchange: "1" means sh and anything else means sz, so
    // "0.000001" looks up sz000001.
    const QString market = secid.section(QLatin1Char('.'), 0, 0).trimmed();
    const QString prefix = market == QLatin1String("1") ? QStringLiteral("sh") : QStringLiteral("sz");
    return AShare(model, prefix + secid.section(QLatin1Char('.'), 1).trimmed());
}

// Draws a fraction from the security's seed with salts a and b; each caller below passes its own
// salt so its draws stay apart.
double Unit(const SimSecurity& s, std::int64_t a, std::int64_t b = 0) {
    return Uniform(Draw(s.seed, a, b));
}

// ---- the company's story ----

const char* const kLabelPool[][2] = {{"高股息", "1"},       {"业绩预增", "1"}, {"机构重仓", "1"},
                                     {"北向资金增持", "1"}, {"破净", "-1"},    {"股东减持", "-1"},
                                     {"商誉减值", "-1"},    {"行业龙头", "0"}, {"国企改革", "0"},
                                     {"融资融券", "0"},     {"回购", "1"},     {"质押比例高", "-1"}};

// kEventTexts is indexed with the same kind as kEventTypes, so the two arrays must keep the same
// length and order.
const char* const kEventTypes[] = {"增减持计划", "业绩预告", "股东大会", "分红送转",
                                   "限售解禁",   "重大合同", "机构调研", "股份回购"};

const char* const kEventTexts[] = {"公司控股股东拟在未来六个月内通过集中竞价方式增持公司股份。",
                                   "公司预计本报告期归属于上市公司股东的净利润同比变动幅度在合理区间内。",
                                   "公司将召开年度股东大会,审议利润分配方案及董事会换届等议案。",
                                   "公司实施权益分派,每10股派发现金红利,股权登记日后除息。",
                                   "公司首次公开发行前已发行的部分股份将解除限售并上市流通。",
                                   "公司与客户签订重大销售合同,合同金额占上一年度营业收入的较大比例。",
                                   "公司接待多家机构投资者调研,就经营情况、行业前景进行了交流。",
                                   "公司拟使用自有资金以集中竞价交易方式回购部分社会公众股份。"};

QString Description(const SimSecurity& s) {
    static const char* const kTraits[] = {"区域龙头企业", "细分领域领先者", "行业综合服务商", "老牌上市公司"};
    // The trait comes from the seed with salt 71. An empty industry reads as 综合 in both places
    // where the sentence names it.
    const QString trait = QString::fromUtf8(kTraits[Draw(s.seed, 71) % 4]);
    const QString industry = s.industry.isEmpty() ? QStringLiteral("综合") : s.industry;
    return QStringLiteral("%1是%2行业的%3,主营业务涵盖%2相关产品与服务,近年来持续拓展新业务。")
        .arg(s.name, industry, trait);
}

// One quarter's revenue and profit in yuan; quarter 0 is the latest.
struct Quarter {
    QDate end;
    double revenue = 0;
    double profit = 0;
};

// Returns the end of the latest quarter taken as reported, meaning one that ended before the month
// lying 30 days back. For 2024-05-10 that month is April, q is 1 and the result is 2024-03-31. For
// 2024-02-15 it is January, q is 0 and the result is 2023-12-31.
QDate LatestReportEnd(QDate today) {
    const QDate back = today.addDays(-30);
    const int q = (back.month() - 1) / 3; // quarters fully ended before the month of `back`
    return q == 0 ? QDate(back.year() - 1, 12, 31) : QDate(back.year(), q * 3, 1).addMonths(1).addDays(-1);
}

std::vector<Quarter> Quarters(const SimSecurity& s, QDate today, int count) {
    // Yearly revenue is the market value at base price times 0.2 plus 0.8 times a draw, never
    // below 2e8 yuan.
    const double yearly = std::max(2e8, s.basePrice * s.totalShares * (0.2 + 0.8 * Unit(s, 81)));
    const double growth = 0.25 * Unit(s, 82) - 0.08; // a year
    const double margin = 0.22 * Unit(s, 83) - 0.04; // low margins bring loss quarters
    const bool lossYear = Unit(s, 84) < 0.15;
    std::vector<Quarter> out;
    QDate end = LatestReportEnd(today);
    for (int i = 0; i < count; ++i) {
        Quarter q;
        q.end = end;
        // Older quarters are discounted by the yearly growth: with growth 0.1, quarter 4 gets
        // 1/1.1 of the latest level.
        const double trend = std::pow(1 + growth, -i / 4.0);
        // Each quarter's noise is keyed by its end day rather than its index in the vector.
        q.revenue = std::round(yearly / 4 * trend * (0.85 + 0.3 * Unit(s, 85, end.toJulianDay())));
        double m = margin + 0.08 * (Unit(s, 86, end.toJulianDay()) - 0.5);
        // In a loss year, every quarter of the year before the latest report's year gets a
        // negative margin: a margin of 0.1 becomes -0.15.
        if (lossYear && end.year() == LatestReportEnd(today).year() - 1)
            m = -std::abs(m) - 0.05;
        q.profit = std::round(q.revenue * m);
        out.push_back(q);
        // Steps back one quarter: from 2024-03-31, the 1st of March minus three months is
        // 2023-12-01, and taking that month's last day gives 2023-12-31.
        end = QDate(end.year(), end.month(), 1).addMonths(-3);
        end = QDate(end.year(), end.month(), end.daysInMonth());
    }
    return out;
}

// Sum of the quarters of the same year up to and including quarter i.
Quarter YearToDate(const std::vector<Quarter>& qs, size_t i) {
    // qs runs newest first, so walking forward from i while the year matches adds quarter i and
    // the earlier quarters of its year. For a June end that is June plus March. A year cut off by
    // the end of qs sums only the quarters present.
    Quarter sum{qs[i].end, 0, 0};
    for (size_t j = i; j < qs.size() && qs[j].end.year() == qs[i].end.year(); ++j) {
        sum.revenue += qs[j].revenue;
        sum.profit += qs[j].profit;
    }
    return sum;
}

// Uses Chinese units and keeps the sign: -123456789 gives "-1.23亿", 56789 gives "5.68万", and
// anything under 1e4 is whole yuan.
QString AmountText(double yuan) {
    const double a = std::abs(yuan);
    if (a >= 1e8)
        return QString::number(yuan / 1e8, 'f', 2) + QStringLiteral("亿");
    if (a >= 1e4)
        return QString::number(yuan / 1e4, 'f', 2) + QStringLiteral("万");
    return QString::number(yuan, 'f', 0);
}

// ---- replies ----

QByteArray SpotlightReply(const MarketModel& model, const QString& symbol) {
    const SimSecurity* s = BySymbol(model, symbol);
    // code is 0 even for an unknown symbol; only data turns null.
    QJsonObject root{{QStringLiteral("code"), 0}};
    root.insert(QStringLiteral("data"), s ? QJsonValue(QJsonObject{{QStringLiteral("text"), Description(*s)}})
                                          : QJsonValue(QJsonValue::Null));
    return Json(root);
}

QByteArray LabelsReply(const MarketModel& model, const QString& symbol) {
    const SimSecurity* s = BySymbol(model, symbol);
    QJsonObject data;
    if (s) {
        QJsonArray labels;
        // Picks three to six labels, starting at a seed-picked slot and stepping by 5. Since 5 and
        // 12 share no factor, the first twelve steps hit distinct entries, so no label repeats.
        const int n = 3 + int(Draw(s->seed, 91) % 4);
        const int first = int(Draw(s->seed, 92) % std::size(kLabelPool));
        for (int i = 0; i < n; ++i) {
            const auto& l = kLabelPool[(first + i * 5) % std::size(kLabelPool)];
            labels.append(QJsonObject{{QStringLiteral("label_name"), QString::fromUtf8(l[0])},
                                      {QStringLiteral("effect"), QString::fromLatin1(l[1]).toInt()}});
        }
        // The reply is keyed by the symbol exactly as trimmed, not by the matched security's code.
        data.insert(symbol, labels);
    } else {
        data.insert(symbol, QJsonValue::Null);
    }
    return Json(QJsonObject{{QStringLiteral("data"), data}});
}

struct SectorMove {
    double change = 0;
    const SimSecurity* lead = nullptr;
};

// The sector's change is the plain average of its trading members' change percents, and the lead
// is the member with the highest change; suspended members count in neither. When every member is
// suspended, the change is 0 and lead stays null.
SectorMove MoveOf(const MarketSnapshot& snap, const SimSector& sector) {
    SectorMove m;
    double sum = 0, best = 0;
    int traded = 0;
    for (const SimSecurity* member : sector.members) {
        const SimQuote q = snap.quote(*member);
        if (q.suspended)
            continue;
        const double c = q.changePercent();
        sum += c;
        ++traded;
        // Testing !m.lead makes the first traded member the lead even when its change is negative,
        // since best starts at 0.
        if (!m.lead || c > best) {
            m.lead = member;
            best = c;
        }
    }
    m.change = traded > 0 ? sum / traded : 0;
    return m;
}

QJsonObject SectorItem(const MarketSnapshot& snap, const SimSector& sector) {
    const SectorMove m = MoveOf(snap, sector);
    // Percent values go out as integers times 100: 1.234 percent becomes 123.
    QJsonObject o{{QStringLiteral("f12"), sector.code},
                  {QStringLiteral("f13"), 90},
                  {QStringLiteral("f14"), sector.name},
                  {QStringLiteral("f3"), qint64(std::llround(m.change * 100))}};
    // Without a lead, the name and code fields read "-" and the market number is 0.
    o.insert(QStringLiteral("f128"), m.lead ? m.lead->name : QStringLiteral("-"));
    o.insert(QStringLiteral("f140"), m.lead ? m.lead->code : QStringLiteral("-"));
    o.insert(QStringLiteral("f141"), m.lead ? m.lead->marketNo : 0);
    o.insert(QStringLiteral("f100"), QStringLiteral("-"));
    return o;
}

QJsonObject RelatedItem(const MarketSnapshot& snap, const SimSecurity& s) {
    const SimQuote q = snap.quote(s);
    // Prices scale by 10^decimals: 10.25 with two decimals becomes 1025.
    const double scale = std::pow(10.0, s.decimals);
    return QJsonObject{{QStringLiteral("f12"), s.code},
                       {QStringLiteral("f13"), s.marketNo},
                       {QStringLiteral("f14"), s.name},
                       {QStringLiteral("f2"), qint64(std::llround(q.price * scale))},
                       {QStringLiteral("f3"), qint64(std::llround(q.changePercent() * 100))},
                       {QStringLiteral("f4"), qint64(std::llround(q.change() * scale))},
                       {QStringLiteral("f5"), q.volume / 100},
                       {QStringLiteral("f6"), std::round(q.amount)}};
}

QByteArray SListReply(const MarketModel& model, const MarketSnapshot& snap,
                      const std::function<QString(const char*)>& param) {
    const SimSecurity* s = BySecID(model, param("secid"));
    const QString cb = PlainCallback(param("cb"));
    // spt=4 lists related securities; any other value lists the sectors holding the security.
    const bool related = param("spt").trimmed() == QLatin1String("4");
    // A missing or non-numeric pz reads as 0 and is clamped to 1, and values above 100 become 100.
    // pageSize limits only the related list.
    const int pageSize = std::clamp(param("pz").trimmed().toInt(), 1, 100);
    QJsonValue data = QJsonValue::Null;
    if (s) {
        const SectorTable table(model);
        QJsonArray diff;
        if (!related) {
            for (const SimSector& sector : table.sectors())
                if (std::find(sector.members.begin(), sector.members.end(), s) != sector.members.end())
                    diff.append(SectorItem(snap, sector));
        } else {
            std::vector<std::pair<double, const SimSecurity*>> peers;
            for (const SimSector& sector : table.sectors()) {
                // Peers come only from industry sectors holding the security, and the security
                // itself is left out.
                if (sector.kind != SectorKind::Industry ||
                    std::find(sector.members.begin(), sector.members.end(), s) == sector.members.end())
                    continue;
                for (const SimSecurity* m : sector.members)
                    if (m != s)
                        peers.emplace_back(snap.quote(*m).changePercent(), m);
            }
            // Sorts the strongest change first; stable_sort keeps sector order among equal
            // changes.
            std::stable_sort(peers.begin(), peers.end(), [](auto& a, auto& b) { return a.first > b.first; });
            for (size_t i = 0; i < peers.size() && int(i) < pageSize; ++i)
                diff.append(RelatedItem(snap, *peers[i].second));
        }
        // total counts the items returned, not every peer found.
        data = QJsonObject{{QStringLiteral("total"), diff.size()}, {QStringLiteral("diff"), diff}};
    }
    const QByteArray body = Json(QJsonObject{{QStringLiteral("rc"), 0}, {QStringLiteral("data"), data}});
    // With a callback the body is wrapped as JSONP, cb({...}); otherwise it is plain JSON.
    return cb.isEmpty() ? body : cb.toLatin1() + '(' + body + ");";
}

QByteArray BasicReply(const MarketModel& model, const MarketSnapshot& snap,
                      const std::function<QString(const char*)>& param) {
    const QString cmd = param("cmd").trimmed();
    // cmd is six digits plus a market digit: "6000001" ends in 1, so the lookup is sh600000. Any
    // other last digit means sz, and any length other than 7 finds nothing.
    const QString prefix = cmd.endsWith(QLatin1Char('1')) ? QStringLiteral("sh") : QStringLiteral("sz");
    const SimSecurity* s = cmd.size() == 7 ? AShare(model, prefix + cmd.left(6)) : nullptr;
    const QString cb = PlainCallback(param("cb"));
    QStringList f;
    if (s) {
        const SimQuote q = snap.quote(*s);
        const std::vector<Quarter> qs = Quarters(*s, snap.time().date, 8);
        // Index 4 is the same quarter one year earlier, so before is the year-to-date total at the
        // matching point of the previous year.
        const Quarter now = YearToDate(qs, 0), before = YearToDate(qs, 4);
        // Growth is measured against the base's magnitude: going from -100 to 50 gives +150, and a
        // zero base gives 0.
        auto yoy = [](double a, double b) { return b != 0 ? (a - b) / std::abs(b) * 100 : 0.0; };
        const double equity = s->bookValue * s->totalShares;
        // Revenue is floored at 1 yuan before dividing. Gross is the net margin plus 18 points,
        // held between 1 and 90.
        const double gross = std::clamp(now.profit / std::max(1.0, now.revenue) * 100 + 18, 1.0, 90.0);
        // Builds 21 fields in fixed positions. The per-share figure is year-to-date profit over
        // total shares, while the price ratio uses the stored s->eps. The last field is a date
        // drawn with days capped at 28, so every month is valid.
        f << s->code << s->name << QString::number(now.profit / s->totalShares, 'f', 2)
          << now.end.toString(QStringLiteral("yyyy-MM-dd"))
          << QString::number(s->eps > 0 ? q.price / s->eps : 0, 'f', 2)
          << QString::number(s->bookValue, 'f', 2)
          << QString::number(s->bookValue > 0 ? q.price / s->bookValue : 0, 'f', 2)
          << QString::number(now.revenue, 'f', 0) << QString::number(yoy(now.revenue, before.revenue), 'f', 2)
          << QString::number(now.profit, 'f', 0) << QString::number(yoy(now.profit, before.profit), 'f', 2)
          << QString::number(gross, 'f', 2)
          << QString::number(now.profit / std::max(1.0, now.revenue) * 100, 'f', 2)
          << QString::number(equity > 0 ? now.profit / equity * 100 : 0, 'f', 2)
          << QString::number(30 + 50 * Unit(*s, 101), 'f', 2) << QString::number(s->totalShares, 'f', 0)
          << QString::number(q.price * s->totalShares, 'f', 0) << QString::number(s->floatShares, 'f', 0)
          << QString::number(q.price * s->floatShares, 'f', 0) << QString::number(s->bookValue * 0.4, 'f', 2)
          << QDate(1993 + int(Draw(s->seed, 102) % 28), 1 + int(Draw(s->seed, 103) % 12),
                   1 + int(Draw(s->seed, 104) % 28))
                 .toString(QStringLiteral("yyyy-MM-dd"));
    }
    // For an unknown security the field list is empty and the reply is cb(("")); without a
    // callback the text starts at the parentheses.
    return (cb + QStringLiteral("((\"") + f.join(QLatin1Char(',')) + QStringLiteral("\"))")).toUtf8();
}

QByteArray EventsReply(const MarketModel& model, const MarketSnapshot& snap, const QString& fc) {
    // fc is six digits plus a two-digit market: "60000001" ends in 01 and looks up sh600000.
    const QString prefix = fc.endsWith(QLatin1String("01")) ? QStringLiteral("sh") : QStringLiteral("sz");
    const SimSecurity* s = fc.size() == 8 ? AShare(model, prefix + fc.left(6)) : nullptr;
    if (!s)
        return Json(QJsonObject{{QStringLiteral("Result"), QJsonValue::Null}});
    QJsonArray list;
    // Makes five to twelve events, each 3 to 42 days before the previous one, so the dates run
    // newest first and never repeat.
    const int n = 5 + int(Draw(s->seed, 111) % 8);
    QDate day = snap.time().date;
    for (int i = 0; i < n; ++i) {
        day = day.addDays(-(3 + int(Draw(s->seed, 112, i) % 40)));
        // The same kind picks both the event type and its text.
        const size_t kind = Draw(s->seed, 113, i) % std::size(kEventTypes);
        list.append(QJsonObject{{QStringLiteral("NoticeDate"),
                                 day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")},
                                {QStringLiteral("EventType"), QString::fromUtf8(kEventTypes[kind])},
                                {QStringLiteral("Content"), s->name + QString::fromUtf8(kEventTexts[kind])}});
    }
    return Json(
        QJsonObject{{QStringLiteral("Result"), QJsonObject{{QStringLiteral("DaShiTiXingList"), list}}}});
}

QByteArray MainTargetReply(const MarketModel& model, const MarketSnapshot& snap, int type,
                           const QString& code) {
    // code carries its own prefix, as in sh600000, and is looked up after trimming and
    // lowercasing.
    const SimSecurity* s = AShare(model, code.trimmed());
    QJsonArray out;
    if (!s)
        return Json(out);
    // Builds 24 quarters so that year-to-date sums for the 20 listed quarters can reach into the
    // earlier quarters of their years.
    const std::vector<Quarter> qs = Quarters(*s, snap.time().date, 24);
    auto item = [](QDate end, double revenue, double profit) {
        return QJsonObject{{QStringLiteral("date"), end.toString(QStringLiteral("yyyy-MM-dd"))},
                           {QStringLiteral("yyzsr"), AmountText(revenue)},
                           {QStringLiteral("gsjlr"), AmountText(profit)}};
    };
    for (size_t i = 0; i < 20; ++i) {
        // type 1 lists only December ends with full-year sums, type 0 lists every quarter with
        // year-to-date sums, and any other value lists single quarters.
        if (type == 1) {
            if (qs[i].end.month() == 12)
                out.append(item(qs[i].end, YearToDate(qs, i).revenue, YearToDate(qs, i).profit));
        } else if (type == 0) {
            const Quarter ytd = YearToDate(qs, i);
            out.append(item(qs[i].end, ytd.revenue, ytd.profit));
        } else {
            out.append(item(qs[i].end, qs[i].revenue, qs[i].profit));
        }
    }
    return Json(out);
}

} // namespace

std::optional<SurveyBody> SurveyReply(const MarketModel& model, const MarketSnapshot& snap,
                                      const QString& path, const std::function<QString(const char*)>& param) {
    // Paths match case-insensitively; query values are read only by the builder that matches.
    const QString lower = path.toLower();
    if (lower == QLatin1String("/api/stock_spotlight"))
        return SurveyBody{SpotlightReply(model, param("symbol").trimmed()), kJsonType};
    if (lower == QLatin1String("/api/stock_label/labels"))
        return SurveyBody{LabelsReply(model, param("symbols").trimmed()), kJsonType};
    if (lower == QLatin1String("/api/qt/slist/get"))
        return SurveyBody{SListReply(model, snap, param), kScriptType};
    // This path answers only when sty is FDCCD in any letter case; otherwise the request falls
    // through to nothing.
    if (lower == QLatin1String("/em_finance2014numericapplication/js.aspx") &&
        param("sty").compare(QLatin1String("FDCCD"), Qt::CaseInsensitive) == 0)
        return SurveyBody{BasicReply(model, snap, param), kScriptType};
    if (lower == QLatin1String("/api/caopanbidu/getcaopanbidupart1get"))
        return SurveyBody{EventsReply(model, snap, param("fc").trimmed()), kJsonType};
    if (lower == QLatin1String("/newfinanceanalysis/maintargetajax"))
        return SurveyBody{MainTargetReply(model, snap, param("type").trimmed().toInt(), param("code")),
                          kJsonType};
    // nullopt tells the caller that no survey feed matched this path and query.
    return std::nullopt;
}

} // namespace marketsim
