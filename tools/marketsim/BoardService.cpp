/*
 * Builds the simulated market's sector feeds from the current snapshot. BKCacheReply walks the
 * sectors of one kind from a SectorTable, condenses each into a SectorLine with LineOf, sorts the
 * lines by change and writes them with AppendLine. BoardMembers and MarketSegmentMembers give the
 * member lists that the list service pages through; the second matches each A-share against
 * BoardOf. Each call builds its own SectorTable from the model, so no state is shared between
 * calls.
 */
#include "marketsim/BoardService.h"

#include "marketsim/SectorTable.h"
#include "marketsim/TextOut.h"

#include <QRegularExpression>
#include <algorithm>

namespace marketsim {

namespace {

// One sector's row of the feed. lead stays null when no member trades, and leadQuote then holds a
// default quote.
struct SectorLine {
    const SimSector* sector = nullptr;
    double change = 0;
    double totalValue = 0;
    double turnover = 0;
    int up = 0, flat = 0, down = 0, suspended = 0;
    const SimSecurity* lead = nullptr;
    SimQuote leadQuote;
};

// Suspended members add only to totalValue and suspended. change is the plain mean of the trading
// members' changes, e.g. +2, 0 and -1 give 0.33. turnover is traded amount over float value in
// percent, e.g. 5e8 over 1e10 gives 5.
SectorLine LineOf(const MarketSnapshot& snap, const SimSector& sector) {
    SectorLine line;
    line.sector = &sector;
    double changes = 0, traded = 0, floatValue = 0, amount = 0;
    for (const SimSecurity* s : sector.members) {
        const SimQuote q = snap.quote(*s);
        line.totalValue += q.price * s->totalShares;
        if (q.suspended) {
            ++line.suspended;
            continue;
        }
        const double change = q.changePercent();
        (change > 0 ? line.up : change < 0 ? line.down : line.flat) += 1;
        changes += change;
        traded += 1;
        floatValue += q.price * s->floatShares;
        amount += q.amount;
        // The strict comparison keeps the earliest member as lead when changes are equal.
        if (!line.lead || change > line.leadQuote.changePercent()) {
            line.lead = s;
            line.leadQuote = q;
        }
    }
    line.change = traded > 0 ? changes / traded : 0;
    line.turnover = floatValue > 0 ? amount / floatValue * 100 : 0;
    return line;
}

// Writes one quoted entry. up, flat, down and suspended are joined with '|', and a sector with no
// trading member gets five dashes in place of the lead fields.
void AppendLine(std::string& out, const SectorLine& l) {
    out.append("\"2,");
    Append(out, l.sector->code);
    out.push_back(',');
    Append(out, l.sector->name.toUtf8());
    out.push_back(',');
    AppendFixed(out, l.change, 2);
    out.push_back(',');
    AppendFixed(out, l.totalValue, 0);
    out.push_back(',');
    AppendFixed(out, l.turnover, 2);
    out.push_back(',');
    for (int n : {l.up, l.flat, l.down}) {
        AppendInt(out, n);
        out.push_back('|');
    }
    AppendInt(out, l.suspended);
    out.push_back(',');
    if (l.lead) {
        Append(out, l.lead->code);
        out.push_back(',');
        AppendInt(out, l.lead->marketNo);
        out.push_back(',');
        Append(out, l.lead->nameUtf8);
        out.push_back(',');
        AppendFixed(out, l.leadQuote.price, l.lead->decimals);
        out.push_back(',');
        AppendFixed(out, l.leadQuote.changePercent(), 2);
    } else {
        out.append("-,-,-,-,-");
    }
    out.push_back('"');
}

// The Shanghai and Shenzhen boards by code: t:2 and t:23 in Shanghai, t:6, t:13 and t:80 in Shenzhen.
int BoardOf(const SimSecurity& s) {
    // Any market number other than 1 is sorted by the Shenzhen prefixes, so a code starting 002 or
    // 004 gives 13 and one starting 300 or 301 gives 80.
    const QStringView code(s.code);
    if (s.marketNo == 1)
        return code.startsWith(u"688") || code.startsWith(u"689") ? 23 : 2;
    if (code.startsWith(u"300") || code.startsWith(u"301"))
        return 80;
    if (code.startsWith(u"002") || code.startsWith(u"004"))
        return 13;
    return 6;
}

} // namespace

// An unknown or malformed cmd yields no lines and the reply var BKCache=[].
QByteArray BKCacheReply(const MarketModel& model, const MarketSnapshot& snap, const QString& cmd,
                        const QString& sr) {
    SectorKind kind;
    const QString prefix = QStringLiteral("C._BK");
    const bool known =
        cmd.startsWith(prefix, Qt::CaseInsensitive) && SectorKindOf(cmd.mid(prefix.size()), kind);
    std::vector<SectorLine> lines;
    const SectorTable table(model);
    if (known)
        for (const SimSector& sector : table.sectors())
            if (sector.kind == kind)
                lines.push_back(LineOf(snap, sector));
    // Only the exact value 1, blanks aside, puts the weakest first. stable_sort keeps the table
    // order among sectors with equal change.
    const bool weakestFirst = sr.trimmed() == QLatin1String("1");
    std::stable_sort(lines.begin(), lines.end(), [weakestFirst](const SectorLine& a, const SectorLine& b) {
        return weakestFirst ? a.change < b.change : a.change > b.change;
    });
    std::string out = "var BKCache=[";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        AppendLine(out, lines[i]);
    }
    out.push_back(']');
    return ToBytes(out);
}

std::vector<const SimSecurity*> BoardMembers(const MarketModel& model, const QString& bkCode) {
    const SectorTable table(model);
    const SimSector* sector = table.find(bkCode.trimmed());
    // The member vector is returned by value, so it stays valid after the local table is gone.
    return sector ? sector->members : std::vector<const SimSecurity*>{};
}

std::vector<const SimSecurity*> MarketSegmentMembers(const MarketModel& model, const QString& term) {
    // The pattern is static, so it compiles once. The separator accepts '+' or a blank, and only
    // A-shares whose market number and BoardOf board both match are returned.
    static const QRegularExpression kSegment(QStringLiteral("^m:(\\d+)[+ ]t:(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kSegment.match(term.trimmed());
    std::vector<const SimSecurity*> out;
    if (!match.hasMatch())
        return out;
    const int market = match.captured(1).toInt();
    const int board = match.captured(2).toInt();
    for (const SimSecurity& s : model.securities())
        if (s.kind == SecKind::AShare && s.marketNo == market && BoardOf(s) == board)
            out.push_back(&s);
    return out;
}

} // namespace marketsim
