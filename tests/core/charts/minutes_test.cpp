/*
 * Tests how minute-chart replies become a TTimeDataList of fixed trading-day grids, using three
 * parsers: ParseTimeData for one day, iniDataList5 for five days and ParseMinuteJs for a minute
 * script. OneDayReply and Quote build the inputs. A reply fills the first slots of a 242-slot day,
 * and MergeQuote then writes a live quote into its minute or appends a trailing slot for it. The
 * tests also check that failed parses leave the list unchanged, that impossible numbers read as 0,
 * and that Reflesh scales a flat or short list without dividing by zero.
 */
#include "core/charts/TimeDataParse.h"
#include "core/quote/StockRec.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// A minute-endpoint reply with `count` minutes from 09:30 on, cumulative volume 10 per minute.
QString OneDayReply(int count, qint64 firstVolume = 10) {
    // Each minute is a quoted "HHmm price volume" string with a cumulative volume. Prices step by
    // 0.01 from 10.00. With the default first volume, each minute after the first adds 10 lots.
    QStringList lines;
    QTime t(9, 30);
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("\"%1 %2 %3\"")
                     .arg(t.toString(QStringLiteral("HHmm")))
                     .arg(10.0 + i * 0.01, 0, 'f', 2)
                     .arg(firstVolume + 10 * i);
        // The clock jumps from 11:30 to 13:00, skipping the lunch break. So minute 121 is 11:30
        // and minute 122 is 13:00.
        t = (t == QTime(11, 30)) ? QTime(13, 0) : t.addSecs(60);
    }
    return QStringLiteral("TimeData={\"code\":0,\"data\":{\"sh600000\":{\"data\":{\"data\":[") +
           lines.join(QLatin1Char(',')) + QStringLiteral("],\"date\":\"20261211\"},\"qt\":{}}}}");
}

// The default amount of 51.5万 is 515000, and 500 lots are 50000 shares. Their ratio is 10.3, which
// equals CurrentPrice, so a merged average can be checked against the price.
TStockRec Quote(const QString& time, const QString& volume = QStringLiteral("500"),
                const QString& amount = QStringLiteral("51.5万")) {
    TStockRec r;
    r.StockName = QStringLiteral("浦发银行");
    r.YesterdayLastPrice = QStringLiteral("10.00");
    r.CurrentPrice = QStringLiteral("10.30");
    r.DealQtyEx = volume;
    r.DealAmt = amount;
    r.Day = QStringLiteral("2026-12-11");
    r.Time = time;
    return r;
}
} // namespace

TEST(MinuteGrid, OneDayReplyFillsTheFixedGrid) {
    TTimeDataList list;
    ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(100), list));
    // 242 is 121 morning minutes plus 121 afternoon minutes. The remaining slots still carry their
    // times but have Ini false, and 09:30 plus 99 minutes gives 11:09 for list[99].
    ASSERT_EQ(list.Count(), 242);
    EXPECT_EQ(list.GetRealCount(), 100);
    EXPECT_EQ(list[0].t, QStringLiteral("202612110930"));
    EXPECT_EQ(list[99].t, QStringLiteral("202612111109"));
    EXPECT_FALSE(list[100].Ini);
    EXPECT_EQ(list[100].t, QStringLiteral("202612111110"));
    EXPECT_EQ(list[120].t, QStringLiteral("202612111130")); // slot 121
    EXPECT_EQ(list[121].t, QStringLiteral("202612111300")); // slot 122: after the lunch break
    EXPECT_EQ(list[241].t, QStringLiteral("202612111500"));
    // A slot's cv is its own volume, the difference of cumulative volumes: 20 - 10 = 10.
    EXPECT_EQ(list[1].cv, 10);
    EXPECT_EQ(list.FNowTime, QStringLiteral("2026/12/11"));
}

TEST(MinuteGrid, AFirstMinuteWithoutVolumeAveragesAtItsPrice) {
    TTimeDataList list;
    ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(3, 0), list));
    EXPECT_EQ(list[0].cv, 0);
    // With no volume in the first minute, its average falls back to its own price instead of
    // dividing by zero.
    EXPECT_DOUBLE_EQ(list[0].vp, 10.0);
    EXPECT_DOUBLE_EQ(list[1].vp, 10.01); // 10 lots at 10.01
}

TEST(MinuteGrid, QuoteMinuteMerge) {
    struct Case {
        const char* time;
        int slots;     // received minutes in the reply
        int wantCount; // slots after the merge
        const char* wantKey;
        bool appended;
    };
    // A quote time inside the grid lands on its slot, and a time after 15:00 lands on the 15:00
    // slot. A time with no slot, such as lunch or before the open, is appended as the 243rd slot
    // with Ini false.
    const Case cases[] = {
        {"15:02:11", 242, 242, "202612111500", false}, // after the close: the 15:00 slot
        {"11:30:40", 242, 242, "202612111130", false},
        {"12:15:00", 121, 243, "202612111215", true}, // lunch break: a trailing placeholder
        {"09:20:00", 0, 243, "202612110920", true},   // before the open
    };
    for (const Case& c : cases) {
        TTimeDataList list;
        ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(c.slots), list));
        MergeQuote(list, Quote(QLatin1String(c.time)), true);
        ASSERT_EQ(list.Count(), c.wantCount) << c.time;
        const TTimeData* slot =
            c.appended ? &list[list.Count() - 1] : list.GetTimeData(QLatin1String(c.wantKey));
        ASSERT_NE(slot, nullptr) << c.time;
        EXPECT_EQ(slot->t, QLatin1String(c.wantKey)) << c.time;
        EXPECT_DOUBLE_EQ(slot->p, 10.3) << c.time;
        EXPECT_EQ(slot->v, 500) << c.time;
        EXPECT_EQ(slot->Ini, !c.appended) << c.time;
        EXPECT_DOUBLE_EQ(slot->vp, 10.3) << c.time; // 515000 / 50000 shares
        EXPECT_DOUBLE_EQ(list.vp, 10.3) << c.time;
        if (!c.appended) {
            const int i = int(slot - &list[0]);
            // The merged slot's cv is the quote's cumulative volume minus the previous slot's
            // cumulative v.
            EXPECT_EQ(slot->cv, 500 - list[i - 1].v) << c.time;
        }
    }
    TTimeDataList list;
    ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(5), list));
    MergeQuote(list, Quote(QStringLiteral("10:00:00")), true);
    // The merge also copies the name, takes yesterday's close as FLastPrice, and takes 2 decimals
    // from the price text. FNowTime is the quote's day and time joined by a space.
    EXPECT_EQ(list.FStockName, QStringLiteral("浦发银行"));
    EXPECT_EQ(list.FLastPrice, 10.0);
    EXPECT_EQ(list.DecimalDigit, 2);
    EXPECT_EQ(list.FNowTime, QStringLiteral("2026-12-11 10:00:00"));
}

// A quote without volume (a suspended security, "-" fields) must not divide by it.
TEST(MinuteGrid, AveragePriceOfAQuoteWithoutVolumeIsZero) {
    // "0", "-" and the empty string all count as zero volume.
    for (const char* volume : {"0", "-", ""}) {
        TTimeDataList list;
        ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(121), list));
        MergeQuote(list, Quote(QStringLiteral("12:15:00"), QLatin1String(volume), QStringLiteral("12.5万")),
                   true);
        EXPECT_EQ(list.vp, 0) << volume;
        EXPECT_EQ(list[list.Count() - 1].vp, 0) << volume;
        // A found minute keeps the average it had.
        MergeQuote(list, Quote(QStringLiteral("10:00:00"), QLatin1String(volume), QStringLiteral("12.5万")),
                   true);
        EXPECT_TRUE(std::isfinite(list.vp)) << volume;
        EXPECT_GT(list.vp, 9.9) << volume;
    }
}

// One parsed list is reused for every bad reply and parser, so any partial write by a failing
// parser would show in the counts.
TEST(MinuteGrid, UnreadableRepliesLeaveTheListAsItWas) {
    TTimeDataList list;
    ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(10), list));
    for (const char* reply : {"", "TimeData={\"code\":-1,\"data\":[]}", "garbage"}) {
        EXPECT_FALSE(ParseTimeData(QStringLiteral("sh600000"), QLatin1String(reply), list));
        EXPECT_FALSE(iniDataList5(QStringLiteral("sh600000"), QLatin1String(reply), list));
        EXPECT_FALSE(ParseMinuteJs(QStringLiteral("sh000001"), QLatin1String(reply), list));
        EXPECT_EQ(list.Count(), 242);
        EXPECT_EQ(list.GetRealCount(), 10);
    }
}

TEST(MinuteGrid, FiveDaysAreSortedOldestFirst) {
    QString reply = QStringLiteral("fdays_data={\"data\":{\"sh600000\":{\"data\":[");
    const char* dates[] = {"20261211", "20261210", "20261209", "20261208", "20261207"};
    // The days are listed newest first. Day d has price 10 + d and cumulative volumes 100 then
    // 150.
    for (int d = 0; d < 5; ++d) {
        reply +=
            QStringLiteral("{\"date\":\"%1\",\"prec\":\"10.00\",\"data\":[\"0930 %2 100\",\"0931 %2 150\"]},")
                .arg(QLatin1String(dates[d]))
                .arg(10 + d);
    }
    // The trailing empty object follows the last comma and must be skipped, not fail the parse.
    reply += QStringLiteral("{}],\"qt\":{}}}}");
    TTimeDataList list;
    ASSERT_TRUE(iniDataList5(QStringLiteral("sh600000"), reply, list));
    // 5 days × 242 slots = 1210. list[0] is the oldest day, 20261207 with d = 4, hence price 14,
    // and its cv is 150 - 100 = 50.
    ASSERT_EQ(list.Count(), 1210);
    EXPECT_EQ(list[0].t, QStringLiteral("202612070930"));
    EXPECT_DOUBLE_EQ(list[0].p, 14);
    EXPECT_EQ(list[1].cv, 50);
    EXPECT_FALSE(list[2].Ini);
    EXPECT_EQ(list[2].t, QStringLiteral("202612070932"));
    EXPECT_EQ(list[242].t, QStringLiteral("202612080930"));
    EXPECT_EQ(list[1209].t, QStringLiteral("202612111500"));
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LT(list[i - 1].t, list[i].t) << i;
}

TEST(MinuteGrid, MinuteScriptOfAnIndex) {
    // The date line "261211" carries a two-digit year that becomes 2026/12/11. The minutes' cv is
    // 1500 - 1000 = 500.
    const QString script = QStringLiteral("min_data=\"\\n\\\ndate:261211\\n\\\n0930 3347.19 1000\\n\\\n"
                                          "0931 3348.00 1500\\n\\\n\";\n");
    TTimeDataList list;
    ASSERT_TRUE(ParseMinuteJs(QStringLiteral("sh000001"), script, list));
    EXPECT_EQ(list.FNowTime, QStringLiteral("2026/12/11"));
    ASSERT_EQ(list.Count(), 242);
    EXPECT_EQ(list.GetRealCount(), 2);
    EXPECT_EQ(list[1].t, QStringLiteral("202612110931"));
    EXPECT_DOUBLE_EQ(list[1].p, 3348.0);
    EXPECT_EQ(list[1].cv, 500);
}

// When every price equals FLastPrice and no minute has volume, both ranges are zero. Reflesh then
// uses 1 for maxp and maxv. A price at the last close sits mid-height in the top rectangle (y
// 0..100), and a zero-volume bar sits at 150, the bottom of the lower rectangle (top 100, height
// 50).
TEST(MinuteScale, RefleshGuardsAFlatDayAndAShortList) {
    TTimeDataList list;
    ASSERT_TRUE(ParseTimeData(QStringLiteral("sh600000"), OneDayReply(2), list));
    for (TTimeData& s : list.Items())
        s.p = 10, s.cv = 0;
    list.FLastPrice = 10;
    list.Reflesh({0, 0, 242, 100}, {0, 100, 242, 50}, QStringLiteral("T"));
    EXPECT_EQ(list.maxp, 1);
    EXPECT_EQ(list.maxv, 1);
    EXPECT_EQ(list[0].P1.y(), 50); // on the middle line
    EXPECT_EQ(list[5].P3.y(), 150);

    TTimeDataList shortList;
    for (int i = 0; i < 241; ++i)
        shortList.Append(TTimeData{});
    // With only 241 slots, Reflesh leaves dx and maxp at 0.
    shortList.Reflesh({0, 0, 242, 100}, {0, 100, 242, 50}, QStringLiteral("T"));
    EXPECT_EQ(shortList.dx, 0);
    EXPECT_EQ(shortList.maxp, 0);
}

// A minute whose price or volume is not finite, or past any real one, reads
// as unreadable (0), in both minute forms; the average stays finite.
TEST(MinuteGrid, ImpossibleNumbersAreUnreadable) {
    const struct {
        const char* price;
        const char* volume;
        double p;
        qint64 v;
    } cases[] = {
        {"10.50", "1000", 10.5, 1000},   {"1e308", "1000", 0, 1000},  {"inf", "1000", 0, 1000},
        {"1234567890", "1000", 0, 1000}, {"10.50", "1e308", 10.5, 0}, {"10.50", "99999999999999999", 10.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + c.volume);
        const QString minute =
            QStringLiteral("0930 %1 %2").arg(QLatin1String(c.price), QLatin1String(c.volume));
        TTimeDataList day;
        ASSERT_TRUE(ParseTimeData(
            QStringLiteral("sh600000"),
            QStringLiteral("TimeData={\"code\":0,\"data\":{\"sh600000\":{\"data\":{\"data\":[\"") + minute +
                QStringLiteral("\"],\"date\":\"20261211\"},\"qt\":{}}}}"),
            day));
        TTimeDataList script;
        ASSERT_TRUE(ParseMinuteJs(QStringLiteral("sh000001"),
                                  QStringLiteral("min_data=\"\\n\\\ndate:261211\\n\\\n") + minute +
                                      QStringLiteral("\\n\\\n\";\n"),
                                  script));
        // The same minute, sent through the day reply and the minute script, must give the same
        // slot.
        for (const TTimeDataList* list : {&day, &script}) {
            EXPECT_EQ((*list)[0].p, c.p);
            EXPECT_EQ((*list)[0].v, c.v);
            EXPECT_TRUE(std::isfinite((*list)[0].vp));
        }
    }
}
