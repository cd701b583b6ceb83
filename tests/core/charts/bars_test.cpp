/*
 * Tests how a live quote is merged into daily, weekly and monthly bars, how a server reply is
 * parsed into bars, and how bars are named and stored on disk. Bar and TodayQuote build fixtures
 * in the field layouts the code under test reads. Reply wraps bar arrays in the envelope that
 * ToDataList and ParseKLineReply parse. Lists are kept newest first, so index 0 is the newest bar
 * in every check. Cache paths are expected under the ScopedDataDir folder each cache test creates.
 */
#include "core/charts/KLineCache.h"
#include "core/charts/KLineParse.h"
#include "core/charts/TodayBar.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Builds a bar whose date is in the compact yyyyMMdd form the lists hold, such as 20261209; every
// other field keeps its default.
TDayData Bar(const char* d, double o, double h, double l, double c, qint64 v) {
    TDayData b;
    b.d = QLatin1String(d);
    b.o = o;
    b.h = h;
    b.l = l;
    b.c = c;
    b.v = v;
    return b;
}

// Builds a quote the way the record holds it: prices as text and the day with dashes (2026-12-11),
// unlike bar dates. Volume is passed as raw text so that unit suffixes can be tested.
TStockRec TodayQuote(const char* day, double o, double h, double l, double c, const char* volume) {
    TStockRec r;
    r.Day = QLatin1String(day);
    r.TodayStartPrice = QString::number(o);
    r.TopPrice = QString::number(h);
    r.LowPrice = QString::number(l);
    r.CurrentPrice = QString::number(c);
    r.DealQty = QString::fromUtf8(volume);
    r.StockName = QStringLiteral("浦发银行");
    return r;
}

// Joins the given bar arrays under the qfqweek key of one reply; an empty list gives an empty
// array.
QString Reply(const QStringList& bars) {
    return QStringLiteral("kline_dayqfq={\"code\":0,\"data\":{\"sh600000\":{\"qfqweek\":[") +
           bars.join(u',') + QStringLiteral("],\"qt\":{}}}}");
}
} // namespace

// Each case holds a newest bar plus an older one. The quote is expected to merge into the held bar
// only when its date falls in the same calendar week or month; otherwise a new bar dated from the
// quote goes in front and the list grows to 3.
TEST(TodayBar, WeekAndMonthBarsTakeTodayByCalendarPeriod) {
    struct Case {
        const char* kind;
        const char* held; // date of the newest held bar
        const char* today;
        bool merged; // today belongs to the held bar's period
    };
    const Case cases[] = {
        {"W", "20261209", "2026-12-11", true},  // Wednesday's partial week, Friday's quote
        {"W", "20261211", "2026-12-14", false}, // Monday starts a new week
        {"M", "20261130", "2026-12-01", false}, // first trading day of a month
        {"M", "20261209", "2026-12-11", true},
    };
    for (const Case& c : cases) {
        TDayDataList list;
        list.Append(Bar(c.held, 10, 11, 9.5, 10.5, 1000));
        list.Append(Bar("20261101", 9, 9, 9, 9, 900));
        UpdateTodayBar(list, TodayQuote(c.today, 10.6, 11.5, 9.8, 11.2, "300"), QLatin1String(c.kind));
        if (!c.merged) {
            ASSERT_EQ(list.Count(), 3) << c.kind << c.today;
            // The new bar's date is the quote's day with the dashes removed, so 2026-12-14 becomes
            // 20261214, and its open is the quote's open.
            EXPECT_EQ(list[0].d, QString(QLatin1String(c.today)).remove(u'-'));
            EXPECT_EQ(list[0].o, 10.6);
            continue;
        }
        ASSERT_EQ(list.Count(), 2) << c.kind << c.today;
        const TDayData& b = list[0];
        EXPECT_EQ(b.d, QLatin1String(c.held)) << c.kind;
        // A merge keeps the held open (10), takes the quote's close (11.2), raises the high to
        // max(11, 11.5) = 11.5 and keeps the low at min(9.5, 9.8) = 9.5.
        EXPECT_EQ(b.o, 10);
        EXPECT_EQ(b.c, 11.2);
        EXPECT_EQ(b.h, 11.5);
        EXPECT_EQ(b.l, 9.5);
        EXPECT_EQ(b.v, 1000); // the reported volume, larger than the day's
    }
    TDayDataList list;
    list.Append(Bar("20261209", 10, 11, 9.5, 10.5, 1000));
    // The volume text is expected to read as 12000, which is larger than the held 1000 and so
    // replaces it, unlike the plain 300 above.
    UpdateTodayBar(list, TodayQuote("2026-12-11", 10.6, 11.5, 9.8, 11.2, "1.2万"), QStringLiteral("W"));
    EXPECT_EQ(list[0].v, 12000);
}

// The quote is dated the day of the second bar rather than the newest. Under kind D it is written
// into that matching bar in place, and no bar is added.
TEST(TodayBar, AStaleQuoteWritesIntoTheBarOfItsDate) {
    TDayDataList list;
    list.Append(Bar("20261211", 10, 11, 9, 10.5, 100));
    list.Append(Bar("20261210", 9, 9.9, 8.8, 9.5, 90));
    UpdateTodayBar(list, TodayQuote("2026-12-10", 9.1, 9.8, 8.9, 9.6, "95"), QStringLiteral("D"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].c, 10.5); // the newest bar is untouched
    EXPECT_EQ(list[1].c, 9.6);
    EXPECT_EQ(list[1].v, 95);
}

TEST(TodayBar, VolumesInHundredMillionsAndDivisionGuards) {
    TDayDataList list;
    TStockRec q = TodayQuote("2026-12-11", 3300, 3350, 3290, 3340, "3.2亿");
    q.BSMarketValue = QStringLiteral("500亿");
    // A dash as the current price leaves no price to divide the market value by.
    q.CurrentPrice = QStringLiteral("-");
    UpdateTodayBar(list, q, QStringLiteral("D"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].v, 320000000);
    EXPECT_EQ(list.TotalV, 0); // no price: no circulating shares rather than a division by 0
    q.CurrentPrice = QStringLiteral("10");
    UpdateTodayBar(list, q, QStringLiteral("D"));
    EXPECT_EQ(list.TotalV, 50000000); // 5e10 / 10 / 100 lots
    // No open price: no trade today, nothing merged.
    TDayDataList none;
    UpdateTodayBar(none, TodayQuote("2026-12-11", 0, 0, 0, 0, "0"), QStringLiteral("D"));
    EXPECT_EQ(none.Count(), 0);
}

// The reply's 2026-12-11 bar falls in the same week as the held 20261209 bar. That held bar is
// replaced by the reply's values (close 11.2, volume 2600) rather than merged, 2026-12-18 is
// added, and 20261204 stays.
TEST(BarReply, AWeekAlreadyHeldIsReplacedByTheWholeWeek) {
    TDayDataList list;
    list.Append(Bar("20261209", 10, 11, 9.5, 10.5, 1000)); // Wednesday's partial week
    list.Append(Bar("20261204", 9, 10, 8, 9.8, 3000));
    // Fields run date, open, close, high, low, volume; the check on close 11.2 below confirms that
    // the third field is the close. Volume text such as 2600.000 reads as a whole number.
    const QString reply =
        Reply({QStringLiteral("[\"2026-12-11\",\"10.00\",\"11.20\",\"11.50\",\"9.40\",\"2600.000\"]"),
               QStringLiteral("[\"2026-12-18\",\"11.20\",\"11.00\",\"11.60\",\"10.90\",\"1500.000\"]")});
    // The test expects false when the reply holds bars, and true for an empty bar array or empty
    // text.
    EXPECT_FALSE(ToDataList(reply, QStringLiteral("sh600000Wqfq"), list, QStringLiteral("W")));
    ASSERT_EQ(list.Count(), 3);
    // Sorting first makes the index checks independent of the order in which ToDataList leaves
    // replaced and added bars.
    list.SortByDateDesc();
    EXPECT_EQ(list[0].d, QStringLiteral("20261218"));
    EXPECT_EQ(list[1].d, QStringLiteral("20261211"));
    EXPECT_EQ(list[1].c, 11.2);
    EXPECT_EQ(list[1].v, 2600);
    EXPECT_EQ(list[2].d, QStringLiteral("20261204"));
    // The key passed to ToDataList is stored as the list's DataKey.
    EXPECT_EQ(list.DataKey, QStringLiteral("sh600000Wqfq"));

    // Daily bars match by date only; volumes past 2^31 lots survive.
    TDayDataList days;
    // The reply's 2026-12-09 bar replaces this held bar by date alone, and 2026-12-10 becomes the
    // newest.
    days.Append(Bar("20261209", 10, 11, 9.5, 10.5, 1000));
    EXPECT_FALSE(
        ToDataList(Reply({QStringLiteral("[\"2026-12-09\",\"1\",\"2\",\"3\",\"0.5\",\"3000000000.000\"]"),
                          QStringLiteral("[\"2026-12-10\",\"2\",\"2\",\"2\",\"2\",\"5\"]")}),
                   QStringLiteral("k"), days, QStringLiteral("D")));
    ASSERT_EQ(days.Count(), 2);
    EXPECT_EQ(days[0].d, QStringLiteral("20261210"));
    EXPECT_EQ(days[1].v, 3000000000LL);
    EXPECT_TRUE(ToDataList(Reply({}), QStringLiteral("k"), days, QStringLiteral("D")));
    EXPECT_TRUE(ToDataList(QString(), QStringLiteral("k"), days, QStringLiteral("D")));
}

// Ids are lowercased (SH600000 to sh600000) and a colon is written as %3A, giving
// data/<id>/KLine<kind><fq>.txt. An id with path steps, a wrong length (sh60000), the kind X, an
// fq holding a slash, or an empty id gives an empty path.
TEST(BarCache, IdentifiersAreCheckedBeforeTheyNameAPath) {
    ScopedDataDir dir;
    struct Case {
        const char* id;
        const char* kind;
        const char* fq;
        const char* want; // relative to the data folder; empty: refused
    };
    const Case cases[] = {
        {"SH600000", "D", "qfq", "data/sh600000/KLineDqfq.txt"},
        {"sz000001", "M", "nofq", "data/sz000001/KLineMnofq.txt"},
        {"21_i:100.HSI", "W", "hfq", "data/21_i%3A100.HSI/KLineWhfq.txt"},
        {"../sh600000", "D", "qfq", ""},
        {"sh600000/..", "D", "qfq", ""},
        {"sh60000", "D", "qfq", ""},
        {"sh600000", "X", "qfq", ""},
        {"sh600000", "D", "../qfq", ""},
        {"", "D", "qfq", ""},
    };
    for (const Case& c : cases) {
        const QString path = KLineCachePath(QLatin1String(c.id), QLatin1String(c.fq), QLatin1String(c.kind));
        EXPECT_EQ(path, *c.want ? dir.path() + QLatin1String(c.want) : QString()) << c.id;
    }
}

TEST(BarCache, ReadsBackWhatItWroteAndStopsAtABrokenPiece) {
    ScopedDataDir dir;
    TDayDataList list;
    list.Append(Bar("20261211", 10.5, 11.01, 9.99, 10.7, 3000000000LL));
    // 0.1 + 0.2 is not exactly 0.3, so reading it back equal shows the file keeps enough digits to
    // restore the same double.
    list.Append(Bar("20261210", 0.1 + 0.2, 1, 0.1, 0.5, 0));
    ASSERT_TRUE(
        SaveToIni(QStringLiteral("SH600000"), QStringLiteral("qfq"), QStringLiteral("D"), list, true));
    TDayDataList back;
    const TCacheRead read =
        LoadLocalData(QStringLiteral("sh600000"), QStringLiteral("qfq"), QStringLiteral("D"), back);
    // A freshly written file is expected to exist, to read to its end, and to hold no bad piece.
    EXPECT_TRUE(read.existed && read.complete && !read.broken);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[1].o, 0.1 + 0.2); // the shortest form reads back to the same double
    EXPECT_EQ(back[0].v, 3000000000LL);
    EXPECT_EQ(back.DataKey, QStringLiteral("sh600000Dqfq"));

    TDayDataList broken;
    // Pieces are split on ';'. The second piece has too few fields, so reading stops there: only
    // the first bar is kept and broken is set.
    const TCacheRead r = ParseKLineCache("20261211,1,2,3,0.5,10;20261210,1,2;20261209,1,1,1,1,1;\n", broken);
    EXPECT_TRUE(r.broken);
    EXPECT_EQ(broken.Count(), 1);
    // A second line that is no bar piece is not counted as broken, but the read is not complete
    // either.
    const TCacheRead partial = ParseKLineCache("20261211,1,2,3,0.5,10;\npartial\n", broken);
    EXPECT_FALSE(partial.broken);
    EXPECT_FALSE(partial.complete);
}

// Bars whose date is no real day are refused; prices and volumes that are
// not finite, or past any real one, read as 0 (unreadable), as "abc" does.
TEST(BarReply, DatesMustBeDaysAndNumbersReal) {
    // Dates with dashes, with slashes or compact are all kept. The leap day 2024-02-29 is kept and
    // 2025-02-29 refused, as are month 13, a one-digit day, full-width digits and a leading sign.
    const struct {
        const char* date;
        bool kept;
    } dates[] = {
        {"2026-12-14", true},  {"2026/12/14", true},        {"20261214", true},
        {"2024-02-29", true},  {"2026abcabc", false},       {"20261e3081e308", false},
        {"2026-13-01", false}, {"2025-02-29", false},       {"2026-12-1", false},
        {"", false},           {"２０２６１２１４", false}, {"+2026121", false},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.date);
        const std::vector<TDayData> bars = ParseKLineReply(Reply(
            {QStringLiteral("[\"%1\",\"1\",\"2\",\"3\",\"0.5\",\"10\"]").arg(QString::fromUtf8(c.date))}));
        EXPECT_EQ(bars.size(), c.kept ? 1u : 0u);
    }
    // Each text fills all four prices and the volume. A price of 999999999 is kept but 1234567890
    // reads as 0, while volume keeps both. Volume takes the whole part (12.5 gives 12) and accepts
    // 3000000000, yet 1e15 reads as 0.
    const struct {
        const char* text;
        double price;
        qint64 volume;
    } numbers[] = {
        {"12.5", 12.5, 12},
        {"1e308", 0, 0},
        {"-1e308", 0, 0},
        {"inf", 0, 0},
        {"nan", 0, 0},
        {"abc", 0, 0},
        {"1234567890", 0, 1234567890},
        {"999999999", 999999999, 999999999},
        {"1e15", 0, 0},
        {"3000000000.000", 0, 3000000000LL},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        const QString n = QString::fromUtf8(c.text);
        const std::vector<TDayData> bars = ParseKLineReply(
            Reply({QStringLiteral("[\"2026-12-14\",\"%1\",\"%1\",\"%1\",\"%1\",\"%1\"]").arg(n)}));
        ASSERT_EQ(bars.size(), 1u);
        for (double p : {bars[0].o, bars[0].c, bars[0].h, bars[0].l})
            EXPECT_EQ(p, c.price);
        EXPECT_EQ(bars[0].v, c.volume);
    }
}
