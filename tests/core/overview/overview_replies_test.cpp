// The overall view's parsers on the replies' real forms and on broken ones.

#include "core/overview/OverviewRecords.h"
#include "core/overview/OverviewReplies.h"
#include "core/overview/OverviewTexts.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// A full indicator reply; the ratio 23.755 has three decimals, so a parser that rounded it would
// be caught.
const char kIndicator[] =
    R"({"code":0,"data":{"market_temperature":50.4,"rise_count":2817,"fall_count":1954,"stay_count":131,)"
    R"("limit_up_count":61,"limit_down_count":7,"limit_up_broken_count":19,"limit_up_broken_ratio":23.755}})";

// Three rows: 399006 and 000001 have breadth counts, while the row with f13 100 has "-" for all of
// them; the 000001 row has "-" for its change.
const char kIndexes[] =
    R"(data({"rc":0,"data":{"total":3,"diff":[)"
    R"({"f14":"创业板指","f12":"399006","f13":0,"f2":2105.33,"f3":1.25,"f104":800,"f105":500,"f106":30},)"
    R"({"f14":"日经225","f12":"N225","f13":100,"f2":39811.2,"f3":-0.4,"f104":"-","f105":"-","f106":"-"},)"
    R"({"f14":"上证指数","f12":"000001","f13":1,"f2":3350.1,"f3":"-","f104":1200,"f105":900,"f106":50}]}});)";

// A JSONP reply: the parser has to read past whatever callback name wraps the object.
const char kFlows[] = R"(jQuery18306854362158231156_1621486364188({"rc":0,"data":{)"
                      R"("hk2sh":{"dayNetAmtIn":123456.78},"hk2sz":{"dayNetAmtIn":-2345.5}}});)";

// Each broken reply must return false and leave the earlier mood untouched, checked on a fresh
// copy per case.
TEST(OverviewReplies, MarketIndicatorKeepsTheHeatUnroundedAndRefusesWhatHasNoData) {
    TMarketMood mood;
    ASSERT_TRUE(ParseMarketIndicator(QString::fromUtf8(kIndicator), mood));
    EXPECT_DOUBLE_EQ(mood.Heat, 50.4);
    EXPECT_EQ(mood.RiseCount, QStringLiteral("2817"));
    EXPECT_EQ(mood.LimitDownCount, QStringLiteral("7"));
    EXPECT_EQ(mood.BrokenCount, QStringLiteral("19"));
    EXPECT_DOUBLE_EQ(mood.BrokenRatio, 23.755);
    for (const char* broken : {"", "<html>502</html>", R"({"code":0,"data":null})", R"({"code":0,"data":{}})",
                               R"({"code":0,"data":{"rise_count":)"}) {
        TMarketMood kept = mood;
        EXPECT_FALSE(ParseMarketIndicator(QString::fromUtf8(broken), kept)) << broken;
        EXPECT_EQ(kept.RiseCount, QStringLiteral("2817")) << broken;
    }
}

TEST(OverviewReplies, IndexListKeepsReplyOrderAndBreadthOnlyForTheTwoHomeMarkets) {
    std::vector<TIndexRow> rows;
    ASSERT_TRUE(ParseIndexList(QString::fromUtf8(kIndexes), rows));
    ASSERT_EQ(rows.size(), 3u);
    struct Case {
        const char* name;
        bool breadth;
        double change;
        const char* up;
    } cases[] = {
        {"创业板指", true, 1.25, "800"}, {"日经225", false, -0.4, "-"}, {"上证指数", true, 0, "1200"}};
    // Cases in row order; the third row's "-" change reads as 0, yet HasChange is false.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].Name, QString::fromUtf8(cases[i].name));
        EXPECT_EQ(rows[i].HasBreadth(), cases[i].breadth) << i;
        EXPECT_DOUBLE_EQ(rows[i].Change, cases[i].change) << i; // "-" counts as 0
        EXPECT_EQ(rows[i].HasChange, i != 2) << i;              // but is no change
        EXPECT_EQ(rows[i].Up, QString::fromUtf8(cases[i].up)) << i;
    }
    // rows still holds the good parse. Every failed parse, an empty diff list included, leaves it
    // at three rows.
    for (const char* broken :
         {"", "data(", R"(data({"rc":0,"data":{"diff":[]}});)", R"(data({"rc":102,"data":null});)"}) {
        EXPECT_FALSE(ParseIndexList(QString::fromUtf8(broken), rows)) << broken;
        EXPECT_EQ(rows.size(), 3u);
    }
}

// A row without trade carries "-" for its value and change: it shows as
// missing, never as unchanged, and follows every row with a change.
TEST(OverviewReplies, IndexRowsWithoutAChangeFollowTheRest) {
    // The reply goes changeless, changed, changeless, changed. The parsed rows put those with a
    // change first in reply order (-1.5 before 0), then the changeless ones in reply order.
    const char reply[] = R"(data({"rc":0,"data":{"diff":[)"
                         R"({"f14":"停牌甲","f12":"399001","f13":0,"f2":"-","f3":"-","f4":"-","f6":"-"},)"
                         R"({"f14":"深证成指","f12":"399002","f13":0,"f2":10000.5,"f3":-1.5},)"
                         R"({"f14":"停牌乙","f12":"399003","f13":0,"f2":"-","f3":"-"},)"
                         R"({"f14":"上证指数","f12":"000001","f13":1,"f2":3350.1,"f3":0}]}});)";
    std::vector<TIndexRow> rows;
    ASSERT_TRUE(ParseIndexList(QString::fromUtf8(reply), rows));
    ASSERT_EQ(rows.size(), 4u);
    // IndexChangeText shows a real 0 as "0% " but a missing change as "- ", each with a trailing
    // space.
    const std::pair<const char*, const char*> shown[] = {
        {"399002", "-1.5% "}, {"000001", "0% "}, {"399001", "- "}, {"399003", "- "}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Code, QLatin1String(shown[i].first)) << i;
        EXPECT_EQ(IndexChangeText(rows[i]), QLatin1String(shown[i].second)) << i;
    }
    // A value of "-" is kept as text, not turned into a number.
    EXPECT_EQ(rows[2].Value, QStringLiteral("-"));
}

TEST(OverviewReplies, NorthboundFlowsAndTheirBrokenReplies) {
    TNorthbound flows;
    ASSERT_TRUE(ParseAmtWay(QString::fromUtf8(kFlows), flows));
    EXPECT_DOUBLE_EQ(flows.Shanghai, 123456.78);
    EXPECT_DOUBLE_EQ(flows.Shenzhen, -2345.5);
    // Whitespace-only and truncated replies fail as well, and kept keeps its Shanghai amount.
    for (const char* broken : {"", "  \n", "cb(", R"(cb({"rc":0,"data":null});)"}) {
        TNorthbound kept = flows;
        EXPECT_FALSE(ParseAmtWay(QString::fromUtf8(broken), kept)) << broken;
        EXPECT_DOUBLE_EQ(kept.Shanghai, 123456.78);
    }
}

TEST(OverviewReplies, MessagesShowHourAndMinuteOfTheirCreation) {
    // Built in local time and turned into epoch seconds, so the parser's hour and minute come back
    // as 14:35 in the same zone, seconds dropped.
    const QDateTime created(QDate(2026, 12, 11), QTime(14, 35, 7));
    const QString reply =
        QStringLiteral(
            R"({"Messages":[{"Id":"m1","BkjInfo":{"Id":"BK0493","Name":"新能源"},"BkYiDongType":1,)"
            R"("Title":"新能源板块异动拉升","CreatedAt":%1},)"
            R"({"Id":"m2","BkjInfo":{"Id":"BK0800","Name":"芯片"},"BkYiDongType":2,)"
            R"("Title":"芯片板块异动下跌","CreatedAt":"x"}]})")
            .arg(created.toSecsSinceEpoch());
    TDataLst rows;
    ASSERT_TRUE(ParseBKYD(reply, rows));
    ASSERT_EQ(rows.Count(), 2);
    const auto* first = static_cast<const TBKYD*>(rows.At(0));
    EXPECT_EQ(first->Time, QStringLiteral("14:35"));
    // Messages keep SN 0, whereas count rows are numbered from 1.
    EXPECT_EQ(first->SN, 0);
    EXPECT_EQ(first->id, QStringLiteral("m1"));
    EXPECT_EQ(first->BKID, QStringLiteral("BK0493"));
    EXPECT_EQ(first->Value(QStringLiteral("bkname")), QStringLiteral("新能源"));
    EXPECT_EQ(first->BkYiDongType, QStringLiteral("1"));
    EXPECT_EQ(rows.At(1)->Value(QStringLiteral("Msg")), QStringLiteral("芯片板块异动下跌"));
    // Failed parses leave both rows in place. A present but empty Messages array succeeds and
    // clears the list, unlike an empty index list, which fails.
    for (const char* broken : {"", "   ", "{", R"({"Count":0})"}) {
        EXPECT_FALSE(ParseBKYD(QString::fromUtf8(broken), rows)) << broken;
        EXPECT_EQ(rows.Count(), 2) << broken;
    }
    EXPECT_TRUE(ParseBKYD(QString::fromUtf8(R"({"Messages":[]})"), rows));
    EXPECT_EQ(rows.Count(), 0);
}

// A creation time no clock reaches is not turned into whole seconds (the
// conversion would be undefined); the message stays, without a time.
TEST(OverviewReplies, AMessageWhoseCreationTimeCannotBeReadShowsNoTime) {
    // The values are beyond any int64 second count (9.3e18 exceeds about 9.22e18), negative,
    // non-numeric or null; each must keep its message with an empty Time.
    for (const char* created : {"1e300", "-1e300", "9.3e18", "-5", "\"x\"", "null"}) {
        const QString reply = QStringLiteral(R"({"Messages":[{"Id":"m1","BkjInfo":{"Id":"BK1","Name":"甲"},)"
                                             R"("Title":"异动","CreatedAt":%1}]})")
                                  .arg(QLatin1String(created));
        TDataLst rows;
        ASSERT_TRUE(ParseBKYD(reply, rows)) << created;
        ASSERT_EQ(rows.Count(), 1) << created;
        EXPECT_EQ(rows.At(0)->Value(QStringLiteral("Time")), QString()) << created;
        EXPECT_EQ(rows.At(0)->Value(QStringLiteral("Msg")), QStringLiteral("异动")) << created;
    }
}

// Builds a movements reply. Each of the first `securities` codes moves once, security 0 moves
// extraFor0 more times, and security 7 three more times with type 8201. m follows n % 2, so even
// codes become "sz" ids and odd ones "sh".
QString Movements(int securities, int extraFor0) {
    QString items;
    auto add = [&items](int n, int type) {
        if (!items.isEmpty())
            items += QLatin1Char(',');
        items += QString::fromUtf8(R"j({"tm":93512,"c":"%1","m":%2,"n":"股(%3)","t":%4,"i":0.01})j")
                     .arg(600000 + n)
                     .arg(n % 2)
                     .arg(n)
                     .arg(type);
    };
    for (int n = 0; n < securities; ++n)
        add(n, n % 2 ? 8201 : 8204);
    for (int k = 0; k < extraFor0; ++k)
        add(0, k % 2 ? 4 : 9999); // 9999 is no type of the table: bearish
    for (int k = 0; k < 3; ++k)
        add(7, 8201);
    return QStringLiteral("jQuery1123018232_1621486364189({\"rc\":0,\"data\":{\"allstock\":[") + items +
           QStringLiteral("]}});");
}

TEST(OverviewReplies, CountsKeepTheHundredMostActiveNumberedFromOne) {
    TDataLst rows;
    // 250 securities exceed the row cap, so exactly kYDCountRows rows come back, numbered 1
    // upward.
    ASSERT_TRUE(ParseYDCount(Movements(250, 5), rows));
    ASSERT_EQ(rows.Count(), kYDCountRows);
    for (int i = 0; i < rows.Count(); ++i)
        EXPECT_EQ(rows.At(i)->SN, i + 1);
    struct Case {
        int row;
        const char* id;
        const char* name; // a ")" in a name must not cut the reply
        int yd, ld, lk;
    } cases[] = {{0, "sz600000", "股(0)", 6, 2, 4}, {1, "sh600007", "股(7)", 4, 4, 0}};
    for (const Case& c : cases) {
        const auto* rec = static_cast<const TYDCount*>(rows.At(c.row));
        EXPECT_EQ(rec->id, QString::fromUtf8(c.id));
        EXPECT_EQ(rec->StockID, QString::fromUtf8(c.id));
        EXPECT_EQ(rec->StockName, QString::fromUtf8(c.name));
        EXPECT_EQ(rec->YDCount, c.yd);
        EXPECT_EQ(rec->LDCount, c.ld);
        EXPECT_EQ(rec->LKCount, c.lk);
    }
    // Every row after the two leaders moved exactly once.
    for (int i = 2; i < rows.Count(); ++i)
        EXPECT_EQ(rows.At(i)->Value(QStringLiteral("YDCount")), QStringLiteral("1"));
}

TEST(OverviewReplies, ABrokenCountReplyKeepsTheLastGoodRows) {
    TDataLst rows;
    ASSERT_TRUE(ParseYDCount(Movements(3, 0), rows));
    const int good = rows.Count();
    ASSERT_EQ(good, 4); // three securities and the one that moves three more times
    // A reply whose data has no allstock list is broken too; each failure leaves the four good
    // rows in place.
    for (const char* broken :
         {"", "cb(", R"(cb({"rc":0,"data":null});)", R"(cb({"rc":0,"data":{"tc":0}});)"}) {
        EXPECT_FALSE(ParseYDCount(QString::fromUtf8(broken), rows)) << broken;
        EXPECT_EQ(rows.Count(), good) << broken;
    }
}

} // namespace
