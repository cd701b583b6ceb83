/*
 * Turns one reply of the listings table into dated list lines, and decides whether the next page
 * is needed. ParseNewStockPage cuts out the data table and walks its rows with a TCursor. ReadRow
 * takes each row's cells by position: the market from the first, the code from the link in the
 * second, the name from the third and the date from the twelfth. The page's Codes, Rows, Oldest
 * and ReachedCutoff then feed NewStockWantsNextPage. The period table gives NewStockMonths and
 * NewStockCutoff their months, and every tag searched for is in upper case.
 */
#include "core/info/NewStock.h"

#include "core/util/TextRoutines.h"

#include <QStringView>

namespace {
// Names and gaps are padded with ideographic spaces rather than ASCII blanks.
const QChar kIdeoSpace(0x3000);

struct TPeriod {
    const char16_t* Caption;
    int Months;
};

// A choice is an index into this array, so its order must match the combo box captions that
// NewStockPeriods returns.
const TPeriod kPeriods[] = {
    {u"最近一个月", 1}, {u"最近两个月", 2}, {u"最近三个月", 3}, {u"最近四个月", 4},
    {u"最近五个月", 5}, {u"最近半年", 6},   {u"最近一年", 12},  {u"最近两年", 24},
};

// True only for exactly `count` ASCII digits: "12345678" passes with count 8, while "1234567"
// fails on size and "1234-567" on the dash.
bool AllDigits(QStringView s, qsizetype count) {
    if (s.size() != count)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Walks the upper-cased table by position, so a page costs one pass
// instead of a copy of the rest at every cut.
class TCursor {
public:
    TCursor(QStringView text, qsizetype from = 0) : FText(text), FPos(from) {}

    // The text between the next `left` and the `right` after it; empty when
    // either is missing, and then the cursor stays at the end.
    QStringView Next(QStringView left, QStringView right) {
        // Searching from FPos makes each call continue where the last pair ended, so cells and
        // rows are taken in order.
        const qsizetype l = FText.indexOf(left, FPos);
        if (l < 0)
            return End();
        const qsizetype from = l + left.size();
        const qsizetype r = FText.indexOf(right, from);
        if (r < 0)
            return End();
        FPos = r + right.size();
        return FText.sliced(from, r - from);
    }

private:
    // Parking at the end makes every later Next return empty as well, so a walk ends at the first
    // missing tag pair.
    QStringView End() {
        FPos = FText.size();
        return {};
    }
    QStringView FText;
    qsizetype FPos;
};

// A fresh cursor from the start, for a single cut inside one cell.
QStringView Between(QStringView text, QStringView left, QStringView right) {
    return TCursor(text).Next(left, right);
}

// Removes the first "(" through the first ")" after it, so "AB(C)D" becomes "ABD". An unclosed "("
// drops everything from it on.
QString CutParentheses(QStringView name) {
    const qsizetype open = name.indexOf(u'(');
    if (open < 0)
        return name.toString();
    const qsizetype close = name.indexOf(u')', open);
    if (close < 0)
        return name.first(open).toString();
    return name.first(open).toString() + name.sliced(close + 1).toString();
}

// Only the first character after trimming decides. Any other cell gives an empty market, and the
// row then still counts its code but adds no line.
QString MarketOf(QStringView cell) {
    const QStringView t = cell.trimmed();
    if (t.startsWith(u'沪'))
        return QStringLiteral("SH");
    if (t.startsWith(u'深'))
        return QStringLiteral("SZ");
    return {};
}

struct TRow {
    QString Market;
    QString Code;
    QString Name;
    QString Date;
};

TRow ReadRow(QStringView row) {
    TCursor cells(row);
    TRow r;
    r.Market = MarketOf(cells.Next(u"<TD>", u"</TD>"));
    // The code is taken from the link target, not the cell text, and kept only when it is six
    // digits.
    const QStringView code = Between(cells.Next(u"<TD>", u"</TD>"), u"/QUOTE_", u".HTML\"");
    if (AllDigits(code, 6))
        r.Code = code.toString();
    r.Name = CutParentheses(Between(cells.Next(u"<TD>", u"</TD>"), u"<NOBR>", u"</NOBR>").trimmed());
    // Eight calls skip cells 4 to 11, so the next call reads cell 12, the date.
    for (int skipped = 4; skipped <= 11; ++skipped)
        cells.Next(u"<TD>", u"</TD>");
    const QStringView date = cells.Next(u"<TD>", u"</TD>").trimmed();
    if (AllDigits(date, 8))
        r.Date = date.toString();
    return r;
}
} // namespace

QStringList NewStockPeriods() {
    QStringList captions;
    for (const TPeriod& p : kPeriods)
        captions << QString::fromUtf16(p.Caption);
    return captions;
}

int NewStockMonths(int choice) {
    // Negative or past-the-end choices give 0, which NewStockCutoff turns into an invalid date.
    return choice >= 0 && choice < int(std::size(kPeriods)) ? kPeriods[choice].Months : 0;
}

QDate NewStockCutoff(QDate today, int choice) {
    const int months = NewStockMonths(choice);
    // An invalid date tells TNewStockChain::Start not to begin a chain.
    return months > 0 ? today.addMonths(-months) : QDate();
}

QString NewStockShownName(const QString& name) {
    // Padding first and then cutting gives exactly four characters: a two-character name gains two
    // ideographic spaces, and a six-character name loses its last two.
    return (CutParentheses(name) + QString(4, kIdeoSpace)).left(4);
}

QString NewStockLine(const QString& date8, const QString& id, const QString& poolTag, const QString& name) {
    const QString gap(2, kIdeoSpace);
    // date8 "YYYYMMDD" becomes "YYYY-MM-DD" (10 characters). With an 8-character id and a
    // 3-character tag such as "---", the line is 10+2+8+2+3+2+4 = 31 characters.
    return date8.left(4) + u'-' + date8.mid(4, 2) + u'-' + date8.mid(6, 2) + gap + id + gap + poolTag +
           QStringLiteral("  ") + (name + QString(4, kIdeoSpace)).left(4);
}

TNewStockPage ParseNewStockPage(const QString& reply, const QString& today8, const QString& cutoff8,
                                const TPoolTagger& poolTag) {
    TNewStockPage page;
    // Oldest starts at today, so a page without lines reports today, which NewStockWantsNextPage
    // compares with the cutoff.
    page.Oldest = today8;
    const QString table =
        GetBetween(reply, QStringLiteral("<TABLE CLASS='TABLE_DATA'>"), QStringLiteral("</TABLE>"));
    TCursor rows(table);
    // The first row is the heading and is consumed without being counted.
    rows.Next(u"<TR>", u"</TR>"); // the heading
    for (QStringView row = rows.Next(u"<TR>", u"</TR>"); !row.isEmpty(); row = rows.Next(u"<TR>", u"</TR>")) {
        // Rows counts every row before any check, so a page of unreadable rows is not taken for an
        // empty one.
        ++page.Rows;
        const TRow r = ReadRow(row);
        if (r.Code.isEmpty())
            continue;
        // The code is recorded even when the market or date is unusable, so repeat detection
        // across pages still sees the row.
        page.Codes << r.Code;
        if (r.Market.isEmpty() || r.Date.isEmpty())
            continue;
        // Both are eight-digit YYYYMMDD strings, so text order equals date order. The walk stops
        // at the first older row, and rows after it are not read.
        if (r.Date < cutoff8) {
            page.ReachedCutoff = true;
            break;
        }
        if (r.Date < page.Oldest)
            page.Oldest = r.Date;
        const QString id = r.Market + r.Code;
        page.Items.append(
            {r.Date, id,
             NewStockLine(r.Date, id, poolTag ? poolTag(r.Code) : QStringLiteral("---"), r.Name)});
    }
    return page;
}

bool NewStockWantsNextPage(const TNewStockPage& page, int pageNo, const QString& cutoff8,
                           const QSet<QString>& seenCodes) {
    // Paging stops once the cutoff was crossed, on a page with no rows, or at the page cap.
    if (page.ReachedCutoff || page.Rows == 0 || pageNo >= kNewStockMaxPages)
        return false;
    // When the oldest line is not after the cutoff, the dates wanted are already covered.
    if (!(cutoff8 < page.Oldest))
        return false;
    // A page whose codes all appeared on earlier pages ends the paging, which stops a service that
    // keeps answering with the same page.
    for (const QString& code : page.Codes)
        if (!seenCodes.contains(code))
            return true;
    return false;
}
