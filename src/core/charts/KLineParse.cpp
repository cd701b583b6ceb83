/*
 * Reads the bar endpoint's text reply into bars and merges them into a newest-first list.
 * ParseKLineReply cuts out the array after the first ":[" and reads each inner [...] as date,
 * open, close, high, low and volume, dropping pieces with a bad date. MergeBars then updates the
 * bars already held and puts the rest in front.
 */
#include "core/charts/KLineParse.h"

#include "core/charts/TodayBar.h"
#include "core/util/NumberRoutines.h"
#include "core/util/RealNumbers.h"

#include <QDate>
#include <QHash>
#include <cmath>

bool IsBarDate(QStringView d) {
    if (d.size() != 8)
        return false;
    for (QChar c : d)
        if (c < u'0' || c > u'9')
            return false;
    const auto part = [&](qsizetype from, qsizetype n) { return d.sliced(from, n).toInt(); };
    // Eight digits can still name no day: "20260230" fails here.
    return QDate(part(0, 4), part(4, 2), part(6, 2)).isValid();
}

namespace {
double ReadPrice(const QString& text) {
    return RealOr(StrToFloatDef(text, 0), 0, kMaxPriceIntegerDigits);
}

qint64 ReadVolume(const QString& text) {
    const double v = StrToFloatDef(text, 0);
    // Fractions are cut off, and negative or non-real volumes read as 0: "1234.9" gives 1234.
    return IsRealNumber(v) && v > 0 ? qint64(std::trunc(v)) : 0;
}
} // namespace

std::vector<TDayData> ParseKLineReply(const QString& vData) {
    std::vector<TDayData> bars;
    const qsizetype head = vData.indexOf(QLatin1String(":["), 0, Qt::CaseInsensitive);
    if (head < 0)
        return bars;
    // The array ends at the first `],"qt"` after it; without that marker, the reply counts as
    // holding no bars.
    const qsizetype tail = vData.indexOf(QLatin1String("],\"qt\""), head + 2, Qt::CaseInsensitive);
    if (tail < 0)
        return bars;
    const QStringView body = QStringView(vData).sliced(head + 2, tail - head - 2);
    qsizetype at = 0;
    while (true) {
        const qsizetype open = body.indexOf(QLatin1Char('['), at);
        if (open < 0)
            break;
        // Pieces are found by the next "]", so a piece cannot hold brackets of its own.
        const qsizetype close = body.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        at = close + 1;
        QString piece = body.sliced(open + 1, close - open - 1).toString();
        piece.remove(QLatin1Char('"'));
        const QStringList f = piece.split(QLatin1Char(','));
        TDayData b;
        b.d = f.value(0).trimmed();
        // Both "2026-04-10" and "2026/04/10" become "20260410". Missing fields read as empty text,
        // and so as 0.
        b.d.remove(QLatin1Char('-'));
        b.d.remove(QLatin1Char('/'));
        if (!IsBarDate(b.d))
            continue;
        b.o = ReadPrice(f.value(1));
        b.c = ReadPrice(f.value(2));
        b.h = ReadPrice(f.value(3));
        b.l = ReadPrice(f.value(4));
        b.v = ReadVolume(f.value(5));
        bars.push_back(std::move(b));
    }
    return bars;
}

void MergeBars(std::vector<TDayData> bars, TDayDataList& list, const QString& kind) {
    const bool byPeriod = kind == QLatin1String("W") || kind == QLatin1String("M");
    QHash<QString, int> byDate;
    if (!byPeriod)
        for (int i = 0; i < list.Count(); ++i)
            byDate.insert(list[i].d, i);
    std::vector<TDayData> fresh;
    for (TDayData& b : bars) {
        // Weekly and monthly bars are matched by period and take the reply's date, so yesterday's
        // bar of a week is replaced by today's bar of that week.
        const int at = byPeriod ? FindBarOfPeriod(list, b.d, kind) : byDate.value(b.d, -1);
        if (at < 0) {
            fresh.push_back(std::move(b));
            continue;
        }
        TDayData& held = list[at];
        if (byPeriod)
            held.d = b.d;
        held.o = b.o;
        held.c = b.c;
        held.h = b.h;
        held.l = b.l;
        held.v = b.v;
    }
    // Each new bar is inserted at the front, as the reply runs oldest first.
    auto& items = list.Items();
    std::vector<TDayData> merged;
    merged.reserve(items.size() + fresh.size());
    // The fresh bars run oldest first. Reversed, [Apr 8, Apr 9, Apr 10] goes in front as Apr 10,
    // Apr 9, Apr 8, ahead of the held bars in their own order.
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
        merged.push_back(std::move(*it));
    for (TDayData& b : items)
        merged.push_back(std::move(b));
    items = std::move(merged);
}

bool ToDataList(const QString& vData, const QString& vKey, TDayDataList& list, const QString& kind) {
    std::vector<TDayData> bars = ParseKLineReply(vData);
    if (bars.empty())
        return true;
    MergeBars(std::move(bars), list, kind);
    list.DataKey = vKey;
    return false;
}
