/*
 * Serves the bar feed. ReadParam parses and checks the comma-separated param into KLineParam, and
 * AdjustOf and PeriodOf turn its words into the enums that AdjustedBars takes. KLineReply filters
 * the bars to the date window, keeps the newest count of them and writes them as a JSON assignment
 * to the requested variable name. Any rejected param gets the fixed error body.
 */
#include "marketsim/KLineService.h"

#include "marketsim/PriceHistory.h"
#include "marketsim/TextOut.h"

#include <QStringList>
#include <string>

namespace marketsim {

namespace {
const char kUnknown[] = "{\"code\":-1,\"msg\":\"param error\",\"data\":[]}";

struct KLineParam {
    const SimSecurity* security = nullptr;
    QString period; // day, week, month
    QString fq;     // "", qfq, hfq
    QDate start, end;
    int count = 0;
};

bool ReadParam(const MarketModel& model, const QString& param, KLineParam& p) {
    const QStringList f = param.split(QLatin1Char(','));
    // Fewer than six fields fail; fields past the sixth are ignored.
    if (f.size() < 6)
        return false;
    p.security = model.find(f[0].trimmed());
    p.period = f[1].trimmed().toLower();
    p.start = QDate::fromString(f[2].trimmed(), Qt::ISODate);
    p.end = QDate::fromString(f[3].trimmed(), Qt::ISODate);
    bool ok = false;
    p.count = f[4].trimmed().toInt(&ok);
    p.fq = f[5].trimmed().toLower();
    const bool period = p.period == QLatin1String("day") || p.period == QLatin1String("week") ||
                        p.period == QLatin1String("month");
    const bool fq = p.fq.isEmpty() || p.fq == QLatin1String("qfq") || p.fq == QLatin1String("hfq");
    // The security must exist and not be a futures contract, period and fq must be one of the
    // listed words, both dates must be valid ISO dates, and count must be a positive integer.
    return p.security && p.security->kind != SecKind::Futures && period && fq && p.start.isValid() &&
           p.end.isValid() && ok && p.count > 0;
}

Adjust AdjustOf(const QString& fq) {
    if (fq == QLatin1String("qfq"))
        return Adjust::Forward;
    if (fq == QLatin1String("hfq"))
        return Adjust::Backward;
    // Only the empty fq reaches this line, since ReadParam rejects every other word.
    return Adjust::None;
}

BarPeriod PeriodOf(const QString& period) {
    if (period == QLatin1String("week"))
        return BarPeriod::Week;
    if (period == QLatin1String("month"))
        return BarPeriod::Month;
    return BarPeriod::Day;
}

void AppendQuoted(std::string& out, double v, int decimals) {
    out.push_back('"');
    AppendFixed(out, v, decimals);
    out.push_back('"');
}
} // namespace

QByteArray KLineReply(const MarketModel& model, const MarketSnapshot& snap, const QString& var,
                      const QString& param) {
    const QByteArray head = var.toLatin1() + '=';
    KLineParam p;
    if (!ReadParam(model, param, p))
        return head + kUnknown;
    const SimSecurity& s = *p.security;
    // picked holds pointers into all, which lives until the function returns.
    const std::vector<SimBar> all = AdjustedBars(snap, s, AdjustOf(p.fq), PeriodOf(p.period));
    std::vector<const SimBar*> picked;
    for (const SimBar& b : all)
        if (b.date >= p.start && b.date <= p.end)
            picked.push_back(&b);
    // Bars run oldest first, so dropping from the front keeps the newest: 250 bars in range with
    // count 100 erase the first 150.
    if (int(picked.size()) > p.count)
        picked.erase(picked.begin(), picked.end() - p.count);
    std::string out = "{\"code\":0,\"msg\":\"\",\"data\":{\"";
    Append(out, s.id);
    out += "\":{\"";
    // The series key joins fq and period: "qfq" and "day" give "qfqday", and an empty fq gives the
    // bare period.
    Append(out, p.fq + p.period);
    out += "\":[";
    bool first = true;
    for (const SimBar* b : picked) {
        if (!first)
            out.push_back(',');
        first = false;
        out += "[\"";
        Append(out, b->date.toString(Qt::ISODate));
        out += "\",";
        for (double v : {b->open, b->close, b->high, b->low}) {
            AppendQuoted(out, v, s.decimals);
            out.push_back(',');
        }
        out.push_back('"');
        AppendInt(out, b->volume);
        // Volume is written as an integer with a fixed ".000" fraction.
        out += ".000\"]";
    }
    out += "],\"qt\":{}}}}";
    return head + ToBytes(out);
}

} // namespace marketsim
