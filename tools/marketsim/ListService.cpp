/*
 * Answers the list service. ListReply gets its rows in one of two ways: SelectRows gathers the
 * securities named by the fs terms, once each with their snapshot quote, and SortRows orders them;
 * or the codes-only margin path lists them without quotes. AppendData pages the rows, and
 * AppendRow writes each requested field through FieldValue, which maps a field number to a number,
 * text or missing Value. AppendValue renders these as fixed-point numbers, escaped JSON strings or
 * "-". The body is wrapped in the callback when one is given.
 */
#include "marketsim/ListService.h"

#include "marketsim/BoardService.h"
#include "marketsim/TextOut.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace marketsim {

namespace {

// These fields are used when the query names none that parse; their order here is the order of the
// members in each row.
const int kDefaultFields[] = {2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18};

struct Row {
    const SimSecurity* s;
    SimQuote q;
};

// Missing is the default, so a default-constructed Value, as returned for unhandled fields, prints
// as "-".
struct Value {
    enum Kind { Number, Text, Missing } kind = Missing;
    double number = 0;
    int decimals = 0;
    QByteArray text;
};

Value Num(double v, int dp) {
    return {Value::Number, v, dp, {}};
}
Value Txt(const QByteArray& t) {
    return {Value::Text, 0, 0, t};
}

// Only these kinds reach the share-based fields 8, 9, 20, 21 and 23.
bool HasShares(const SimSecurity& s) {
    return s.kind == SecKind::AShare || s.kind == SecKind::HongKong;
}

Value ShareFieldValue(const Row& r, int field) {
    const SimQuote& q = r.q;
    const SimSecurity& s = *r.s;
    switch (field) {
    case 8:
        return Num(q.volume / s.floatShares * 100, 2);
    case 9:
        // Zero earnings give no P/E instead of a division by zero.
        return s.eps != 0 ? Num(q.price / s.eps, 2) : Value{};
    case 20:
        return Num(std::round(q.price * s.totalShares), 0);
    case 21:
        return Num(std::round(q.price * s.floatShares), 0);
    case 23:
        return Num(q.price / s.bookValue, 2);
    default:
        return {};
    }
}

Value FieldValue(const MarketSnapshot& snap, const Row& r, int field) {
    const SimQuote& q = r.q;
    const SimSecurity& s = *r.s;
    const int dp = s.decimals;
    const bool traded = !q.suspended;
    switch (field) {
    case 1:
        // f1 is the security's decimal count itself, as a whole number.
        return Num(dp, 0);
    case 2:
        return traded ? Num(q.price, dp) : Value{};
    case 3:
        return traded ? Num(q.changePercent(), 2) : Value{};
    case 4:
        return traded ? Num(q.change(), dp) : Value{};
    case 5: // a suspended row has no volume or amount, as it has no price
        if (!traded)
            return {};
        // A-shares and indexes report volume in units of 100 shares; other kinds report it as is.
        return Num(s.kind == SecKind::AShare || s.kind == SecKind::Index ? q.volume / 100 : q.volume, 0);
    case 6:
        return traded ? Num(std::round(q.amount), 0) : Value{};
    case 7:
        return traded && q.prevClose > 0 ? Num((q.high - q.low) / q.prevClose * 100, 2) : Value{};
    case 10:
        return traded ? Num(snap.volumeRatio(q), 2) : Value{};
    case 12:
        return Txt(s.code.toUtf8());
    case 13:
        return Num(s.marketNo, 0);
    case 14:
        return Txt(s.nameUtf8);
    case 15:
        return traded ? Num(q.high, dp) : Value{};
    case 16:
        return traded ? Num(q.low, dp) : Value{};
    case 17:
        return traded ? Num(q.open, dp) : Value{};
    case 18:
        // The previous close stays shown for a suspended row, unlike today's prices.
        return Num(q.prevClose, dp);
    default:
        // Fields not listed above exist only for A-shares and Hong Kong shares; every other kind
        // gets "-".
        return HasShares(s) ? ShareFieldValue(r, field) : Value{};
    }
}

void AppendValue(std::string& out, const Value& v) {
    switch (v.kind) {
    case Value::Number:
        AppendFixed(out, v.number, v.decimals);
        break;
    case Value::Text:
        out.push_back('"');
        AppendJsonEscaped(out, v.text);
        out.push_back('"');
        break;
    case Value::Missing:
        out.append("\"-\"");
        break;
    }
}

// Parses "f<n>" tokens without regard to case, keeping positive numbers in first-seen order and
// dropping repeats and anything else: "f12,F2,f12,x" gives 12, 2. If nothing survives, the default
// fields apply.
std::vector<int> FieldNumbers(const QString& fields) {
    std::vector<int> out;
    for (const QString& raw : fields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString f = raw.trimmed().toLower();
        bool ok = false;
        const int n = f.startsWith(QLatin1Char('f')) ? f.mid(1).toInt(&ok) : 0;
        if (ok && n > 0 && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    }
    if (out.empty())
        out.assign(std::begin(kDefaultFields), std::end(kDefaultFields));
    return out;
}

// The four BK codes checked here come from the snapshot or the margin list; every other code goes
// to the sector list.
std::vector<const SimSecurity*> SectorMembers(const MarketModel& model, const MarketSnapshot& snap,
                                              const QString& bk) {
    if (bk == QLatin1String("BK0815"))
        return snap.limitUpYesterday();
    if (bk == QLatin1String("BK0816"))
        return snap.limitUpStreakYesterday();
    if (bk == QLatin1String("BK0817"))
        return snap.touchedLimitYesterday();
    if (bk == QLatin1String("BK0596"))
        return model.marginList();
    return BoardMembers(model, bk);
}

std::vector<Row> SelectRows(const MarketModel& model, const MarketSnapshot& snap, const QString& fs) {
    std::vector<Row> rows;
    std::unordered_set<const SimSecurity*> seen;
    // seen keeps each security to one row, at the place where it was first selected, even when
    // several terms name it; null is dropped.
    auto add = [&](const SimSecurity* s) {
        if (s && seen.insert(s).second)
            rows.push_back({s, snap.quote(*s)});
    };
    for (const QString& raw : fs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A term's filters follow a "+", which a decoded query may show as a space.
        static const QRegularExpression kFilterStart(QStringLiteral("[+ ]"));
        QString term = raw.trimmed();
        // indexOf gives -1 when no filter follows, and left(-1) keeps the whole term.
        term = term.left(term.indexOf(kFilterStart));
        if (term.startsWith(QLatin1String("i:"), Qt::CaseInsensitive)) {
            const SimSecurity* s = model.find(term);
            // An i: term matches only an outside index; a security of any other kind is ignored.
            add(s && s->kind == SecKind::OutsideIndex ? s : nullptr);
        } else if (term.startsWith(QLatin1String("b:"), Qt::CaseInsensitive)) {
            for (const SimSecurity* s : SectorMembers(model, snap, term.mid(2).toUpper()))
                add(s);
        } else if (term.startsWith(QLatin1String("m:"), Qt::CaseInsensitive)) {
            // Unlike the other terms, the raw term, filters included, goes to
            // MarketSegmentMembers.
            for (const SimSecurity* s : MarketSegmentMembers(model, raw))
                add(s);
        }
    }
    return rows;
}

void SortRows(const MarketSnapshot& snap, std::vector<Row>& rows, const QString& fid, bool largestFirst) {
    bool ok = false;
    const int field =
        fid.trimmed().toLower().startsWith(QLatin1Char('f')) ? fid.trimmed().mid(1).toInt(&ok) : 0;
    // An fid that is not "f<n>" leaves the rows in selection order.
    if (!ok)
        return;
    if (field == 12 || field == 14) { // codes and names sort as text
        auto text = [&](const Row& r) { return FieldValue(snap, r, field).text; };
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return largestFirst ? text(a) > text(b) : text(a) < text(b);
        });
        return;
    }
    // Ascending order negates the number, so one descending sort serves both directions. A missing
    // value maps to minus infinity, which ends up last either way, and the stable sort keeps
    // selection order among equal keys. With po=0, prices 5 and 8 give keys -5 and -8, so 5 comes
    // first.
    auto key = [&](const Row& r) {
        const Value v = FieldValue(snap, r, field);
        if (v.kind == Value::Number)
            return largestFirst ? v.number : -v.number;
        return -std::numeric_limits<double>::infinity(); // rows without the value go last
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) > key(b); });
}

void AppendRow(std::string& out, const MarketSnapshot& snap, const Row& r, const std::vector<int>& fields) {
    out.push_back('{');
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out.append("\"f");
        AppendInt(out, fields[i]);
        out.append("\":");
        AppendValue(out, FieldValue(snap, r, fields[i]));
    }
    out.push_back('}');
}

void AppendData(std::string& out, const MarketSnapshot& snap, const std::vector<Row>& rows,
                const ListQuery& q) {
    // A selection with no rows gives "data":null.
    if (rows.empty()) {
        out.append("null");
        return;
    }
    const std::vector<int> fields = FieldNumbers(q.fields);
    // pz below 1 counts as 1 and pn below 1 as page 1; pn=3 with pz=20 starts at row 40 and writes
    // rows 40 to 59.
    const size_t pageSize = static_cast<size_t>(std::max(1, q.pz));
    const size_t first = static_cast<size_t>(std::max(0, q.pn - 1)) * pageSize;
    out.append("{\"total\":");
    // total counts every selected row, not just those on the page.
    AppendInt(out, static_cast<long long>(rows.size()));
    out.append(q.arrayDiff ? ",\"diff\":[" : ",\"diff\":{");
    for (size_t i = first; i < rows.size() && i < first + pageSize; ++i) {
        if (i > first)
            out.push_back(',');
        if (!q.arrayDiff) {
            out.push_back('"');
            // Object keys restart at "0" on each page.
            AppendInt(out, static_cast<long long>(i - first));
            out.append("\":");
        }
        AppendRow(out, snap, rows[i], fields);
    }
    out.append(q.arrayDiff ? "]}" : "}}");
}

// The margin list is a membership list of some 4,000 securities that its
// client reads for the codes alone. Sorting it by a quote field would work
// out the whole day of every one of them and hold the reply for seconds on a
// busy machine, so asked for codes and names only it comes in the security
// table's order, without a quote.
bool CodesOnlyMarginList(const ListQuery& q) {
    // Matches only a lone b:BK0596 term, with or without trailing filters; any further term takes
    // the normal path.
    static const QRegularExpression kMarginOnly(QStringLiteral("^b:BK0596([+ ].*)?$"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!kMarginOnly.match(q.fs.trimmed()).hasMatch())
        return false;
    const std::vector<int> fields = FieldNumbers(q.fields);
    // An empty fields list falls back to the defaults, which include quote fields, so such a query
    // does not take this path.
    return std::all_of(fields.begin(), fields.end(), [](int f) { return f == 12 || f == 13 || f == 14; });
}

std::vector<Row> MarginRowsWithoutQuotes(const MarketModel& model) {
    std::vector<Row> rows;
    for (const SimSecurity* s : model.marginList())
        rows.push_back({s, SimQuote{}});
    return rows;
}

} // namespace

QByteArray ListReply(const MarketModel& model, const MarketSnapshot& snap, const ListQuery& query) {
    std::vector<Row> rows;
    if (CodesOnlyMarginList(query)) {
        rows = MarginRowsWithoutQuotes(model);
    } else {
        rows = SelectRows(model, snap, query.fs);
        // po=0 sorts smallest first; any other value sorts largest first.
        SortRows(snap, rows, query.fid, query.po != 0);
    }
    std::string out;
    if (!query.callback.isEmpty()) {
        Append(out, query.callback.toLatin1());
        out.push_back('(');
    }
    out.append("{\"rc\":0,\"rt\":6,\"svr\":181669449,\"lt\":1,\"full\":1,\"dlmkts\":\"\",\"data\":");
    AppendData(out, snap, rows, query);
    out.push_back('}');
    if (!query.callback.isEmpty())
        out.append(");");
    return ToBytes(out);
}

} // namespace marketsim
