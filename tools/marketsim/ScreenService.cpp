/*
 * Runs the simulated stock screener. A condition is a string of bracketed pieces, and
 * ParseCondition turns each one into a Term: a numeric range, flag, market, index or sector.
 * Matches keeps the A-shares that pass every term and builds one comma-separated row for each.
 * RunScreen cuts the rows into a page, which ScreenReply wraps as a JavaScript assignment of JSON.
 * ScreenerPageGbk writes the sector picker, whose ids are the sector pieces the parser accepts.
 * NoticesPage lists the topics whose ggxg flags a stock holds, so it agrees with the ggxg filters.
 */
#include "marketsim/ScreenService.h"

#include "marketsim/ScreenFacts.h"
#include "marketsim/SectorTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace marketsim {

namespace {

enum class TermKind { Range, Flag, MarketRange, Index, Sector };

struct Bound {
    int code = 0; // 1 >, 4 >=, 2 <, 5 <=
    double value = 0;
};

// One parsed piece. Its kind decides which other fields are filled: bounds and unit for ranges,
// the market or index number, or the membership vector and name for sectors.
struct Term {
    TermKind kind = TermKind::Flag;
    QString key;
    FactUnit unit = FactUnit::Flag;
    std::vector<Bound> bounds;
    int market = 0;                  // gf1..gf5
    int index = 0;                   // gfzs1..gfzs5
    // One byte per security, indexed by SimSecurity::index, 1 for members.
    std::vector<char> sectorMembers; // by security index
    QString sectorName;
    // Set for ggxg flags, which filter rows but add no column to them.
    bool announcement = false;
};

// Indexed by the gf number, 1 to 5; slot 0 is unused.
const char* const kMarketNames[] = {"", "沪A", "深A", "深主板A", "中小板", "创业板"};

// The text is code|number, so "4|2.5" means at least 2.5. Share-count keys need a w (×10,000) or y
// (×100,000,000) suffix, so "1|3y" means more than 300,000,000. Anything else fails the whole
// condition.
bool ParseBound(const QString& text, FactUnit unit, Bound& out) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    bool ok = false;
    out.code = text.left(bar).toInt(&ok);
    if (!ok || (out.code != 1 && out.code != 2 && out.code != 4 && out.code != 5))
        return false;
    QString number = text.mid(bar + 1);
    double scale = 1;
    if (unit == FactUnit::Shares) {
        if (number.endsWith(QLatin1Char('w')))
            scale = 1e4;
        else if (number.endsWith(QLatin1Char('y')))
            scale = 1e8;
        else
            return false;
        number.chop(1);
    }
    out.value = number.toDouble(&ok) * scale;
    // A number that parses as infinite or NaN is rejected.
    return ok && std::isfinite(out.value);
}

std::optional<Term> ParseRange(const QString& key, const QString& inside) {
    Term t;
    t.kind = TermKind::Range;
    t.key = key;
    // Only numeric keys may carry bounds; an unknown key or a flag key fails.
    if (!ScreenFactUnit(key, t.unit) || t.unit == FactUnit::Flag)
        return std::nullopt;
    // All comma-separated bounds apply: "1|0.5,2|3" keeps values above 0.5 and below 3.
    for (const QString& part : inside.split(QLatin1Char(','))) {
        Bound b;
        if (!ParseBound(part, t.unit, b))
            return std::nullopt;
        t.bounds.push_back(b);
    }
    return t;
}

std::optional<Term> ParseSector(const MarketModel& model, const SectorTable& sectors, const QString& code) {
    const SimSector* sector = sectors.find(code);
    if (!sector)
        return std::nullopt;
    Term t;
    t.kind = TermKind::Sector;
    t.key = sector->code;
    t.sectorName = sector->name;
    // Membership is laid out by security index, so Evaluate can test it in one lookup.
    t.sectorMembers.assign(model.securities().size(), 0);
    for (const SimSecurity* s : sector->members)
        t.sectorMembers[size_t(s->index)] = 1;
    return t;
}

std::optional<Term> ParsePiece(const MarketModel& model, std::optional<SectorTable>& sectors,
                               const QString& piece) {
    // A piece with "|" inside its parentheses is a range. Any other name(code) is read as a sector
    // and looked up by its code alone.
    static const QRegularExpression range(QStringLiteral("^([a-z_0-9]+)\\((.+)\\)$"));
    static const QRegularExpression sector(QStringLiteral("^[A-Za-z0-9_]+\\(([A-Za-z0-9]+)\\)$"));
    static const QRegularExpression market(QStringLiteral("^gf([1-5])$"));
    static const QRegularExpression index(QStringLiteral("^gfzs([1-5])$"));
    if (const auto m = range.match(piece); m.hasMatch() && m.captured(2).contains(QLatin1Char('|')))
        return ParseRange(m.captured(1), m.captured(2));
    if (const auto m = sector.match(piece); m.hasMatch()) {
        // The sector table is built at most once per condition, and only if a sector piece
        // appears.
        if (!sectors)
            sectors.emplace(model);
        return ParseSector(model, *sectors, m.captured(1));
    }
    Term t;
    t.key = piece;
    if (const auto m = market.match(piece); m.hasMatch()) {
        t.kind = TermKind::MarketRange;
        t.market = m.captured(1).toInt();
        return t;
    }
    if (const auto m = index.match(piece); m.hasMatch()) {
        t.kind = TermKind::Index;
        t.index = m.captured(1).toInt();
        return t;
    }
    // Whatever is left must be a key whose unit is Flag.
    if (!ScreenFactUnit(piece, t.unit) || t.unit != FactUnit::Flag)
        return std::nullopt;
    t.kind = TermKind::Flag;
    t.announcement = piece.startsWith(QLatin1String("ggxg"));
    return t;
}

bool ParseCondition(const MarketModel& model, const QString& condition, std::vector<Term>& terms) {
    // The condition must be bracketed pieces back to back. covered tracks where the last match
    // ended, so text before, between or after the pieces fails, and so does an empty condition.
    static const QRegularExpression piece(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    std::optional<SectorTable> sectors;
    qsizetype covered = 0;
    for (auto it = piece.globalMatch(condition); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() != covered)
            return false;
        covered = m.capturedEnd();
        std::optional<Term> t = ParsePiece(model, sectors, m.captured(1));
        if (!t)
            return false;
        terms.push_back(std::move(*t));
    }
    return covered == condition.size() && !terms.empty();
}

// 1 is Shanghai (sh ids) and 2 is every non-sh id. 3 is non-sh codes starting 00 but not 002, 4 is
// codes starting 002, and 5 or any other value is codes starting 30.
bool InMarket(const SimSecurity& s, int market) {
    const bool sh = s.id.startsWith(QLatin1String("sh"));
    switch (market) {
    case 1:
        return sh;
    case 2:
        return !sh;
    case 3:
        return !sh && s.code.startsWith(QLatin1String("00")) && !s.code.startsWith(QLatin1String("002"));
    case 4:
        return !sh && s.code.startsWith(QLatin1String("002"));
    default:
        return !sh && s.code.startsWith(QLatin1String("30"));
    }
}

// Index members: the largest by market value among the index's market.
std::vector<std::vector<char>> IndexMembers(const MarketModel& model) {
    // Ranked by total shares times base price, largest first, so the ranking does not change with
    // the day's quotes.
    const auto& all = model.securities();
    std::vector<const SimSecurity*> shares;
    for (const SimSecurity& s : all)
        if (s.kind == SecKind::AShare)
            shares.push_back(&s);
    std::sort(shares.begin(), shares.end(), [](const SimSecurity* a, const SimSecurity* b) {
        return a->totalShares * a->basePrice > b->totalShares * b->basePrice;
    });
    const struct {
        int size;
        int market; // 0 all, 1 Shanghai, 2 Shenzhen
    } indexes[] = {{300, 0}, {180, 1}, {50, 1}, {100, 0}, {100, 2}};
    std::vector<std::vector<char>> out(6, std::vector<char>(all.size(), 0));
    for (int i = 0; i < 5; ++i) {
        int taken = 0;
        for (const SimSecurity* s : shares) {
            if (taken == indexes[i].size)
                break;
            if (indexes[i].market && !InMarket(*s, indexes[i].market))
                continue;
            out[size_t(i + 1)][size_t(s->index)] = 1;
            ++taken;
        }
    }
    return out;
}

// Codes as in Bound; the default branch handles code 5.
bool Holds(const Bound& b, double v) {
    switch (b.code) {
    case 1:
        return v > b.value;
    case 4:
        return v >= b.value;
    case 2:
        return v < b.value;
    default:
        return v <= b.value;
    }
}

// The reply's piece for a term, or a null text when the security fails it.
QString Evaluate(const Term& t, const SimSecurity& s, const SimQuote& q,
                 const std::vector<std::vector<char>>& indexes) {
    // The column text for a flag that holds and for index membership.
    static const QString yes = QStringLiteral("是");
    switch (t.kind) {
    case TermKind::Range: {
        // The value is rounded before the bounds are tested, so bounds compare against the printed
        // figure: 1.23456 as Money is tested as 1.235.
        const double v = ScreenFactValue(s, q, t.key);
        for (const Bound& b : t.bounds)
            if (!Holds(b, v))
                return QString();
        return ScreenFactText(v, t.unit);
    }
    case TermKind::Flag:
        return ScreenFactFlag(s, q, t.key) ? yes : QString();
    case TermKind::MarketRange:
        return InMarket(s, t.market) ? QString::fromUtf8(kMarketNames[t.market]) : QString();
    case TermKind::Index:
        return indexes[size_t(t.index)][size_t(s.index)] ? yes : QString();
    default:
        // Sector terms: the column is the sector's name.
        return t.sectorMembers[size_t(s.index)] ? t.sectorName : QString();
    }
}

QStringList Matches(const MarketModel& model, const MarketSnapshot& snap, const std::vector<Term>& terms) {
    // The quote is fetched per security only if some term reads it. The index table is built only
    // if some term is an index.
    const bool wantsQuote = std::any_of(terms.begin(), terms.end(), [](const Term& t) {
        return (t.kind == TermKind::Range || t.kind == TermKind::Flag) && ScreenFactNeedsQuote(t.key);
    });
    const bool wantsIndex =
        std::any_of(terms.begin(), terms.end(), [](const Term& t) { return t.kind == TermKind::Index; });
    const std::vector<std::vector<char>> indexes =
        wantsIndex ? IndexMembers(model) : std::vector<std::vector<char>>{};
    QStringList out;
    QStringList pieces;
    for (const SimSecurity& s : model.securities()) {
        if (s.kind != SecKind::AShare)
            continue;
        const SimQuote q = wantsQuote ? snap.quote(s) : SimQuote{};
        // Each row starts 1,code,name and then adds one column per non-announcement term, in
        // condition order. The first failing term drops the security.
        pieces = {QStringLiteral("1"), s.code, s.name};
        bool all = true;
        for (const Term& t : terms) {
            const QString piece = Evaluate(t, s, q, indexes);
            if (piece.isNull()) {
                all = false;
                break;
            }
            if (!t.announcement)
                pieces << piece;
        }
        if (all)
            out << pieces.join(QLatin1Char(','));
    }
    return out;
}

void AddSectorList(QString& page, const SectorTable& table, SectorKind kind, const char* marker,
                   const char* prefix, const char* heading) {
    page += QStringLiteral("<ul id=\"") + QLatin1String(marker) +
            QStringLiteral("\"><li class=\"clearType\">不限</li><span>|</span>") +
            QStringLiteral("<li><span class=\"fb\">") + QString::fromUtf8(heading) +
            QStringLiteral("</span></li>");
    for (const SimSector& sector : table.sectors()) {
        if (sector.kind != kind)
            continue;
        const QString id = QLatin1String(prefix) + QLatin1Char('(') + sector.code + QLatin1Char(')');
        page += QStringLiteral("<li><span id=\"") + id +
                QStringLiteral("\" sortable=\"true\" sorttype=\"1\" ") + QStringLiteral("onclick=\"pick('") +
                id + QStringLiteral("')\">") + sector.name + QStringLiteral("</span></li>");
    }
    page += QStringLiteral("</ul>");
}

} // namespace

bool RunScreen(const MarketModel& model, const MarketSnapshot& snap, const QString& condition, int page,
               int pageSize, ScreenPage& out) {
    out = ScreenPage();
    // Page size is held to 1..6000 and the page to at least 1, even when parsing fails.
    out.pageSize = std::clamp(pageSize, 1, 6000);
    out.atPage = std::max(1, page);
    std::vector<Term> terms;
    if (!ParseCondition(model, condition, terms))
        return false;
    const QStringList all = Matches(model, snap, terms);
    out.allCount = int(all.size());
    // Ceiling division: 45 matches at 20 per page give 3 pages. Page 3 gets rows 40 to 44, and a
    // page past the end gets none.
    out.pageCount = (out.allCount + out.pageSize - 1) / out.pageSize;
    out.results = all.mid(qsizetype(out.atPage - 1) * out.pageSize, out.pageSize);
    return true;
}

QByteArray ScreenReply(const MarketModel& model, const MarketSnapshot& snap, const QString& condition,
                       int page, int pageSize, const QString& name) {
    ScreenPage result;
    // The parse result is not checked. A bad condition yields empty Results and zero counts,
    // alongside the clamped page fields.
    RunScreen(model, snap, condition, page, pageSize, result);
    QJsonObject o;
    o.insert(QStringLiteral("Results"), QJsonArray::fromStringList(result.results));
    o.insert(QStringLiteral("AtPage"), result.atPage);
    o.insert(QStringLiteral("PageCount"), result.pageCount);
    o.insert(QStringLiteral("PageSize"), result.pageSize);
    o.insert(QStringLiteral("AllCount"), result.allCount);
    // The reply is a script assignment, such as var x={"Results":[...],...}.
    return "var " + name.toUtf8() + "=" + QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray ScreenerPageGbk(const MarketModel& model) {
    const SectorTable table(model);
    QString page = QStringLiteral("<html><head><title>选股器</title></head><body>");
    // Each list's ids have the form prefix(code), which ParsePiece's sector pattern accepts once
    // bracketed.
    AddSectorList(page, table, SectorKind::Industry, "gfzs6_def", "hy", "行业");
    AddSectorList(page, table, SectorKind::Concept, "gfzs7_def", "gn", "概念");
    AddSectorList(page, table, SectorKind::Region, "gfzs8_def", "dy", "地域");
    page += QStringLiteral("</body></html>");
    // The page goes out as GBK bytes.
    QStringEncoder gbk("GBK");
    return gbk.encode(page);
}

QByteArray NoticesPage(const MarketModel& model, const QString& code) {
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    // Only six digits are accepted. The code is tried as sh first, then as sz, and anything but an
    // A-share gives an empty reply.
    if (!sixDigits.match(code).hasMatch())
        return QByteArray();
    const SimSecurity* s = model.find(QStringLiteral("sh") + code);
    if (!s)
        s = model.find(QStringLiteral("sz") + code);
    if (!s || s->kind != SecKind::AShare)
        return QByteArray();
    const char* const topics[] = {"增发",     "重组",     "业绩预告", "股权激励", "政府补贴",
                                  "分红派息", "重大合同", "项目投资", "高管变动"};
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + s->name +
                   QStringLiteral(" 公告</title></head><body><h1>") + s->name + QLatin1Char(' ') + s->code +
                   QStringLiteral("</h1><ul>");
    // Topic i is listed when flag ggxg0(i+1) holds. ggxg flags do not read the quote, so an empty
    // one is passed.
    for (int i = 0; i < 9; ++i)
        if (ScreenFactFlag(*s, SimQuote{}, QStringLiteral("ggxg%1").arg(i + 1, 2, 10, QLatin1Char('0'))))
            page += QStringLiteral("<li>关于") + QString::fromUtf8(topics[i]) + QStringLiteral("的公告</li>");
    page += QStringLiteral("</ul></body></html>");
    // Unlike the screener page, this page is UTF-8, as its meta tag declares.
    return page.toUtf8();
}

} // namespace marketsim
