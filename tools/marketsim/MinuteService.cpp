/*
 * Builds the three minute-chart replies from a security's minute series for one date: a JSON
 * object wrapped as TimeData, five trading days wrapped as fdays_data, and a plain script with one
 * line per minute. All three go through ForMinutes. It stops at the snapshot's minute for today,
 * runs to the last session minute for past days and emits nothing for a suspended day. Futures and
 * unknown ids are refused: the JSON feeds answer with an error object and the script with an empty
 * result.
 */
#include "marketsim/MinuteService.h"

#include "marketsim/PriceHistory.h"
#include "marketsim/Suspensions.h"
#include "marketsim/TextOut.h"

#include <string>

namespace marketsim {

namespace {
// Error body for an id that is unknown or names a futures contract.
const char kUnknown[] = "{\"code\":-1,\"msg\":\"param error\",\"data\":[]}";

// "HHMM price lots" for minutes 0..last of the day.
template <class Line> void ForMinutes(const SimDayMinutes& day, int last, Line line) {
    // A last of -1 yields no minutes, and values beyond the session are clamped to the final
    // minute.
    for (int m = 0; m <= last && m < kSessionMinutes; ++m)
        line(m, ShownTime(m).toString(QStringLiteral("HHmm")).toLatin1(), day.price[size_t(m)],
             day.cumLots[size_t(m)]);
}

void AppendMinuteArray(std::string& out, const SimSecurity& s, const SimDayMinutes& day, int last) {
    out.push_back('[');
    ForMinutes(day, last, [&](int m, const QByteArray& hhmm, double price, qint64 lots) {
        // A comma before every minute but the first gives an array like ["0930 10.50 1234","0931
        // 10.52 1900"].
        if (m > 0)
            out.push_back(',');
        out.push_back('"');
        Append(out, hhmm);
        out.push_back(' ');
        AppendFixed(out, price, s.decimals);
        out.push_back(' ');
        AppendInt(out, lots);
        out.push_back('"');
    });
    out.push_back(']');
}

// Prefixes the body with an assignment, as in TimeData={...}.
QByteArray Wrapped(const char* var, const std::string& body) {
    return QByteArray(var) + '=' + ToBytes(body);
}

const SimSecurity* Known(const MarketModel& model, const QString& id) {
    const SimSecurity* s = model.find(id);
    // Futures are excluded, so their ids get the same answer as an unknown one.
    return s && s->kind != SecKind::Futures ? s : nullptr;
}
} // namespace

QByteArray MinuteQueryReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id) {
    const SimSecurity* s = Known(model, id);
    if (!s)
        return Wrapped("TimeData", kUnknown);
    // The date and minute both come from the snapshot, so the series ends at the quote's own
    // minute.
    const SimDayMinutes day = DayMinutes(*s, snap.time().date);
    std::string out = "{\"code\":0,\"msg\":\"\",\"data\":{\"";
    Append(out, s->id);
    out += "\":{\"data\":{\"data\":";
    // A suspended day yields an empty data array, not an error.
    AppendMinuteArray(out, *s, day, SuspendedOn(*s, day.date) ? -1 : snap.time().minute);
    out += ",\"date\":\"";
    Append(out, day.date.toString(QStringLiteral("yyyyMMdd")));
    out += "\"},\"qt\":{}}}}";
    return Wrapped("TimeData", out);
}

QByteArray FiveDayReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id) {
    const SimSecurity* s = Known(model, id);
    if (!s)
        return Wrapped("fdays_data", kUnknown);
    std::string out = "{\"code\":0,\"msg\":\"\",\"data\":{\"";
    Append(out, s->id);
    out += "\":{\"data\":[";
    // Walks back from the snapshot's date. Only the first entry stops at the snapshot's minute;
    // earlier days are complete.
    QDate day = snap.time().date;
    for (int i = 0; i < 5; ++i) {
        const SimDayMinutes minutes = DayMinutes(*s, day);
        if (i > 0)
            out.push_back(',');
        out += "{\"date\":\"";
        Append(out, day.toString(QStringLiteral("yyyyMMdd")));
        out += "\",\"prec\":\"";
        AppendFixed(out, minutes.prevClose, s->decimals);
        out += "\",\"data\":";
        const int last = SuspendedOn(*s, day) ? -1 : i == 0 ? snap.time().minute : kSessionMinutes - 1;
        AppendMinuteArray(out, *s, minutes, last);
        out.push_back('}');
        // Steps over non-trading days, so all five entries are trading days.
        day = PreviousTradingDay(day);
    }
    out += "],\"qt\":{}}}}";
    return Wrapped("fdays_data", out);
}

QByteArray MinuteScriptReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id) {
    const SimSecurity* s = Known(model, id);
    if (!s)
        return {};
    const SimDayMinutes day = DayMinutes(*s, snap.time().date);
    // Each line of the string ends in \n followed by a backslash and a real newline, so the
    // script's string literal continues across lines.
    std::string out = "min_data=\"\\n\\\ndate:";
    Append(out, day.date.toString(QStringLiteral("yyMMdd")));
    out += "\\n\\\n";
    ForMinutes(day, SuspendedOn(*s, day.date) ? -1 : snap.time().minute,
               [&](int, const QByteArray& hhmm, double price, qint64 lots) {
                   Append(out, hhmm);
                   out.push_back(' ');
                   AppendFixed(out, price, s->decimals);
                   out.push_back(' ');
                   AppendInt(out, lots);
                   out += "\\n\\\n";
               });
    // Closes the string literal and ends the statement.
    out += "\";\n";
    return ToBytes(out);
}

} // namespace marketsim
