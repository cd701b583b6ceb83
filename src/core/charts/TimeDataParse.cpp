/*
 * Reads three minute feeds into a TTimeDataList and merges a live quote into it. ParseTimeData and
 * ParseMinuteJs each find one day's minute lines and pass them to FillDay, which walks the fixed
 * 242-slot grid. iniDataList5 walks five day blocks itself, so that each line's own HHMM can set
 * its slot time. Every day runs through a fresh DayAccumulator, which turns the running volume
 * into per-minute volume and an average price. Each parser clears the list only after it has found
 * something to read; MergeQuote then overlays the quote's fields and, optionally, the current
 * minute.
 */
#include "core/charts/TimeDataParse.h"

#include "core/charts/ChartNumbers.h"
#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"
#include "core/util/RealNumbers.h"
#include "core/util/TextRoutines.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

namespace {

// The minute grid of one day: 09:30 .. 11:30, then 13:00 .. 15:00.
QTime NextGridMinute(QTime t) {
    // From 09:30 this gives 121 morning minutes through 11:30 and 121 afternoon minutes from 13:00
    // through 15:00, the 242 slots of a day.
    if (t.hour() == 11 && t.minute() == 30)
        return QTime(13, 0);
    return t.addSecs(60);
}

// "YYYYMMDD" + "HHMM", without a date formatter per slot.
QString SlotKey(const QString& dayDigits, QTime t) {
    QString key = dayDigits;
    key.reserve(12);
    // Hour and minute each become two digits, so 9:05 appends "0905".
    for (int part : {t.hour(), t.minute()}) {
        key.append(QLatin1Char(char('0' + part / 10)));
        key.append(QLatin1Char(char('0' + part % 10)));
    }
    return key;
}

QString DayDigits(const QDate& day) {
    return day.toString(QStringLiteral("yyyyMMdd"));
}

int NumberOr(QStringView text, int fallback) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : fallback;
}

QDate DayFrom(QStringView year, QStringView month, QStringView day, const QDate& today) {
    // A field that is not a number takes today's value, and a combination that is no date, such as
    // month 13, gives today.
    const QDate d(NumberOr(year, today.year()), NumberOr(month, today.month()), NumberOr(day, today.day()));
    return d.isValid() ? d : today;
}

// A minute line without its "HHMM " head: price, blank, the day's volume so far.
struct MinuteValues {
    double price = 0;
    qint64 cumVolume = 0;
};

MinuteValues ReadMinuteBody(QStringView body) {
    // Only the token after the first blank is read as the volume; a body without a blank gives
    // volume 0.
    body = TrimView(body);
    const qsizetype blank = body.indexOf(QLatin1Char(' '));
    MinuteValues m;
    const QStringView priceText = blank < 0 ? body : body.left(blank);
    m.price = RealOr(ReadChartNumber(priceText), 0, kMaxPriceIntegerDigits);
    if (blank >= 0) {
        QStringView rest = TrimView(body.sliced(blank + 1));
        const qsizetype next = rest.indexOf(QLatin1Char(' '));
        if (next >= 0)
            rest = rest.left(next);
        m.cumVolume = ReadChartWhole(rest);
    }
    return m;
}

// The running values of one day: the minute's volume and the average price.
class DayAccumulator {
public:
    // Example: lines (10.0, 100 so far) then (10.2, 300) give cv 100 then 200, turnover 1000 then
    // 3040, and vp 10 then about 10.13. A minute without a line is skipped, so the next filled
    // minute's cv also covers the missed volume.
    void Fill(TTimeData& slot, const MinuteValues& m) {
        slot.p = m.price;
        slot.v = m.cumVolume;
        slot.cv = m.cumVolume - FPrevCum;
        FPrevCum = m.cumVolume;
        FTurnover += double(slot.cv) * m.price;
        slot.vp = m.cumVolume < 1 ? m.price : FTurnover / double(m.cumVolume);
        if (!std::isfinite(slot.vp))
            slot.vp = 0;
        slot.Ini = true;
    }

private:
    qint64 FPrevCum = 0;
    double FTurnover = 0;
};

// Walks the 242 slots of one day; lineAt(i) gives the i-th minute line's body
// (without "HHMM "), or nothing when the day has no more lines.
template <class LineAt> void FillDay(TTimeDataList& list, const QDate& day, LineAt lineAt) {
    DayAccumulator acc;
    QTime clock(9, 30);
    const QString digits = DayDigits(day);
    // One place beyond the grid is kept for the trailing slot MergeQuote may append.
    list.Items().reserve(kDaySlots + 1);
    for (int i = 0; i < kDaySlots; ++i) {
        TTimeData slot;
        slot.t = SlotKey(digits, clock);
        // Slots past the last line keep Ini false, so GetRealCount stops before them.
        if (const std::optional<QStringView> body = lineAt(i))
            acc.Fill(slot, ReadMinuteBody(*body));
        list.vp = slot.vp;
        list.Append(std::move(slot));
        clock = NextGridMinute(clock);
    }
}

// Finds `marker` without regard to case from `from`; -1 when absent.
qsizetype FindNoCase(const QString& text, QLatin1StringView marker, qsizetype from) {
    return text.indexOf(marker, from, Qt::CaseInsensitive);
}

} // namespace

bool ParseTimeData(const QString& vStockID, const QString& text, TTimeDataList& list, QDate today) {
    // mid(9) drops the "TimeData=" head before the JSON.
    const QJsonDocument doc = QJsonDocument::fromJson(text.mid(9).toUtf8());
    const QJsonObject top = doc.object().value(QLatin1String("data")).toObject();
    if (top.isEmpty())
        return false;
    QJsonObject sec = top.value(vStockID.toLower()).toObject();
    // Without an entry under the lower-cased id, the first entry is taken; top is not empty here,
    // so begin() is valid.
    if (sec.isEmpty())
        sec = top.begin()->toObject();
    const QJsonObject day = sec.value(QLatin1String("data")).toObject();
    const QJsonValue date = day.value(QLatin1String("date"));
    const QJsonValue minutes = day.value(QLatin1String("data"));
    if (!date.isString() || !minutes.isArray())
        return false;
    const QString d = date.toString();
    const QDate on =
        DayFrom(QStringView(d).mid(0, 4), QStringView(d).mid(4, 2), QStringView(d).mid(6, 2), today);
    list.DelAll();
    list.FStockID = vStockID;
    list.FNowTime = on.toString(QStringLiteral("yyyy/MM/dd"));
    list.ShapeType = QStringLiteral("T");
    const QJsonArray lines = minutes.toArray();
    // line lives outside the lambda, so the returned view stays valid until FillDay has read it;
    // the next call overwrites it.
    QString line;
    FillDay(list, on, [&](int i) -> std::optional<QStringView> {
        if (i >= lines.size())
            return std::nullopt;
        line = lines.at(i).toString();
        return QStringView(line).mid(5);
    });
    return true;
}

bool iniDataList5(const QString& vStockID, const QString& text, TTimeDataList& list) {
    static const QLatin1StringView kBlockHead("{\"date\":");
    static const QLatin1StringView kBlockEnd("},");
    qsizetype at = FindNoCase(text, kBlockHead, 0);
    if (at < 0)
        return false;
    std::vector<TTimeData> slots;
    slots.reserve(kFiveDaySlots);
    QDate previous(1899, 12, 30);
    // Five blocks are always walked. Once the text runs out, part stays empty and that day is all
    // placeholder slots.
    for (int block = 0; block < 5; ++block) {
        QString part;
        if (at >= 0) {
            const qsizetype start = at + kBlockHead.size();
            const qsizetype end = FindNoCase(text, kBlockEnd, start);
            part = text.mid(start, end < 0 ? -1 : end - start);
            at = end < 0 ? -1 : FindNoCase(text, kBlockHead, end);
        }
        const qsizetype q1 = part.indexOf(QLatin1Char('"'));
        const qsizetype q2 = q1 < 0 ? -1 : part.indexOf(QLatin1Char('"'), q1 + 1);
        const QString date = q2 < 0 ? QString() : part.mid(q1 + 1, q2 - q1 - 1);
        QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
        if (date.size() != 8 || !day.isValid())
            day = previous.addDays(-1);
        previous = day;
        const qsizetype open = part.indexOf(QLatin1Char('['));
        const qsizetype close = open < 0 ? -1 : part.indexOf(QLatin1Char(']'), open);
        QStringView minutes =
            open < 0 ? QStringView() : QStringView(part).mid(open + 1, close < 0 ? -1 : close - open - 1);
        DayAccumulator acc;
        QTime next(9, 30);
        const QString digits = DayDigits(day);
        for (int i = 0; i < kDaySlots; ++i) {
            TTimeData slot;
            const qsizetype a = minutes.indexOf(QLatin1Char('"'));
            const qsizetype b = a < 0 ? -1 : minutes.indexOf(QLatin1Char('"'), a + 1);
            QTime minute = next;
            // Here both quotes were found. The view then moves past the entry, so only a block's
            // first 242 entries are read.
            if (b > a) {
                const QStringView entry = minutes.sliced(a + 1, b - a - 1);
                minutes = minutes.sliced(b + 1);
                // A valid HHMM fixes the slot's time, and the next slot follows on from it, so a
                // skipped minute in the feed does not shift later keys.
                const QTime stated(NumberOr(entry.mid(0, 2), -1), NumberOr(entry.mid(2, 2), -1));
                if (stated.isValid())
                    minute = stated;
                acc.Fill(slot, ReadMinuteBody(entry.mid(5)));
            }
            slot.t = SlotKey(digits, minute);
            next = NextGridMinute(minute);
            slots.push_back(std::move(slot));
        }
    }
    // Sorting by key puts the days oldest first, whatever order the blocks came in.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const TTimeData& x, const TTimeData& y) { return x.t < y.t; });
    list.DelAll();
    list.FStockID = vStockID;
    list.ShapeType = QStringLiteral("5");
    for (TTimeData& s : slots)
        list.Append(std::move(s));
    return true;
}

bool ParseMinuteJs(const QString& vStockID, const QString& text, TTimeDataList& list, QDate today) {
    // The separator is the three characters backslash, n, backslash as they appear in the script
    // text.
    static const QLatin1StringView kSep("\\n\\");
    QStringList tokens;
    for (const QString& piece : text.split(kSep))
        tokens << piece.trimmed();
    if (tokens.size() < 3)
        return false;
    const QString head = tokens[1].mid(5);
    const QDate on =
        DayFrom(QString(QStringLiteral("20") + head.mid(0, 2)), head.mid(2, 2), head.mid(4, 2), today);
    list.DelAll();
    list.FStockID = vStockID;
    list.FNowTime = QStringLiteral("20") + head.mid(0, 2) + QLatin1Char('/') + head.mid(2, 2) +
                    QLatin1Char('/') + head.mid(4, 2);
    list.ShapeType = QStringLiteral("T");
    bool ended = false;
    FillDay(list, on, [&](int i) -> std::optional<QStringView> {
        const int at = 2 + i;
        // ended stays set, so after the first missing or short line every later slot is a
        // placeholder, even if longer lines follow.
        if (ended || at >= tokens.size() || tokens[at].size() < 7) {
            ended = true; // the first short line ends the day
            return std::nullopt;
        }
        return QStringView(tokens[at]).mid(5);
    });
    return true;
}

QString QuoteMinuteKey(const QString& day, const QString& time) {
    QString digits;
    for (QChar ch : day)
        if (ch.isDigit())
            digits.append(ch);
    // Takes characters 0-1 and 3-4 of an HH:MM time. The cap is a text compare, so 15:03 becomes
    // 1500 and a quote after the close lands on the last slot.
    QString hhmm = time.left(2) + time.mid(3, 2);
    if (hhmm > QLatin1String("1500"))
        hhmm = QStringLiteral("1500");
    return digits + hhmm;
}

namespace {
int DecimalsOfQuote(const TStockRec& rec) {
    const int fromClose = DecimalCount(rec.YesterdayLastPrice);
    return fromClose != 0 ? fromClose : DecimalCount(rec.CurrentPrice);
}

// The day's average price; a volume or amount that is 0, "-" or unreadable gives 0.
double QuoteAveragePrice(const TStockRec& rec, int decimals) {
    const double amount = ParseAmount(rec.DealAmt);
    if (!(amount > 0))
        return 0;
    const double shares = std::trunc(ParseAmount(rec.DealQtyEx) * 100);
    if (!(shares > 0))
        return 0;
    // The small addition makes an exact half round up: 10.125 at two decimals becomes 10.13, not
    // the even 10.12.
    const double avg = RoundHalfEven(amount / shares + 0.0000001, decimals);
    return std::isfinite(avg) ? avg : 0;
}
} // namespace

void MergeQuote(TTimeDataList& list, const TStockRec& rec, bool withCurrentMinute) {
    list.FStockName = rec.StockName;
    list.FLastPrice = StrToFloatDef(rec.YesterdayLastPrice, 0);
    list.FC = StrToFloatDef(rec.CurrentPrice, 0);
    const qint64 volume = qint64(std::trunc(ParseAmount(rec.DealQtyEx)));
    list.FCurVolume = double(volume);
    list.FNowTime = rec.Day + QLatin1Char(' ') + rec.Time;
    list.UpDown = rec.UpDown;
    list.UpDownAmt = rec.UpDownAmt;
    list.Turnover = rec.Turnover;
    list.DecimalDigit = DecimalsOfQuote(rec);
    if (!withCurrentMinute)
        return;
    const QString key = QuoteMinuteKey(rec.Day, rec.Time);
    const double avg = QuoteAveragePrice(rec, list.DecimalDigit);
    // GetTimeData searches only the filled prefix, so a key matching a placeholder past it is not
    // found, and the quote gets a new trailing slot.
    if (TTimeData* slot = list.GetTimeData(key)) {
        const int index = int(slot - &list[0]);
        slot->p = list.FC;
        slot->v = volume;
        // The minute's volume is the running volume minus the previous slot's; the first slot gets
        // 0.
        slot->cv = index == 0 ? 0 : volume - list[index - 1].v;
        list.vp = 0;
        if (avg > 0)
            slot->vp = avg;
        list.vp = slot->vp;
        return;
    }
    // The appended slot keeps Ini false and cv 0, so GetRealCount and the maxima leave it out.
    TTimeData extra;
    extra.t = key;
    extra.p = list.FC;
    extra.v = volume;
    extra.vp = avg;
    list.vp = avg;
    list.Append(std::move(extra));
}
