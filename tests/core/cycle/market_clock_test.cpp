/*
 * Drives the market clock one tick at a time under a controlled time function, against a recording
 * server that plays the sector member-list service. The tests cover the daily schedule of the
 * fixed-sector download, how members are parsed and in what order, the shape of each request,
 * retries after failed or partial downloads, the margin-list retry and the new-day date lookup.
 * Each tick starts lookups off the main thread; TickAt waits until the clock is no longer busy,
 * then runs events once more so the main-thread hand-overs have landed before any check.
 * ParseDateDef is tested on its own, as plain text parsing.
 */
#include "CycleTestSupport.h"

#include "core/AppGlobals.h"
#include "core/cycle/MarketClock.h"
#include "core/net/Hosts.h"
#include "core/settings/Settings.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

// Each of year, month and day falls back to the default's part when unreadable, so the text with
// an unreadable year keeps month 12 and day 11 and takes the default's year. Parts that read but
// form no real day, like day 30 of month 2, give the whole default.
TEST(ParseDateDef, ReadsYearMonthDayAndFallsBackPerPart) {
    const QDate def(2024, 3, 15);
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"2020-12-11 15:00:05", QDate(2020, 12, 11)},
        {"2020-12-11", QDate(2020, 12, 11)},
        {"", def},
        {"xxxx-12-11", QDate(2024, 12, 11)},
        {"2020-xx-11", QDate(2020, 3, 11)},
        {"2020-12", QDate(2020, 12, 15)},
        {"2021-02-30", def}, // no such day
        {"2020-13-01", def},
        {"HTTP ERROR", def},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDateDef(QString::fromUtf8(c.text), def), c.expected) << c.text;
}

namespace {
// One member list reply in the list service's form; "6xx" codes are Shanghai.
std::string FixBKReply(const std::string& target) {
    // Three members for BK0815: f13 of 1 makes sh and 0 makes sz, and the third, 00x, is not a
    // well-formed code, so only two rows come from this sector.
    if (target.find("BK0815") != std::string::npos)
        return R"js(jQuery1_2({"rc":0,"data":{"total":3,"diff":[)js"
               R"js({"f12":"600001","f13":1,"f14":"A(x)"},{"f12":"000002","f13":0},{"f12":"00x","f13":0}]}});)js";
    // Capital F12/F13 keys, no rc or total, and no trailing semicolon: the test still expects
    // sz300003, so the parse takes these too.
    if (target.find("BK0816") != std::string::npos)
        return R"js(jQuery1_2({"data":{"diff":[{"F12":"300003","F13":0}]}}))js";
    // Every other target, which here is BK0817, gets one Shanghai member.
    return R"js(jQuery1_2({"data":{"diff":[{"f12":"600004","f13":1}]}}))js";
}

class MarketClockTest : public ::testing::Test {
protected:
    // Each test starts from an empty fixed-sector list and no refresh stamp, which makes its first
    // tick a download, and from current and trading dates equal to the day the ticks use, so no
    // new-day lookup runs unless a test moves the clock on.
    void SetUp() override {
        EnsureCoreApp();
        SetSimulatedBase(server.baseUrl());
        FixBKLst().DelAll();
        SetFixRefreshStamp(QString());
        SetCurDate(QStringLiteral("20240102"));
        SetTradeDate(QStringLiteral("20240102"));
        TSettings settings;
        settings.ShowFixBK816 = true;
        SetSettings(settings);
    }
    void TearDown() override { SetSettings(TSettings()); }

    // Ticks at hh:mm of 2024-01-02 and waits for the lookups it started.
    void TickAt(int hour, int minute) {
        // The clock reads this member through the time function given at its construction.
        now = QDateTime(QDate(2024, 1, 2), QTime(hour, minute));
        clock.MarketClockTick();
        ASSERT_TRUE(ProcessEventsUntil([&] { return !clock.Busy(); }));
        // A last event pass runs hand-overs that were queued as the worker finished.
        QCoreApplication::processEvents();
    }

    // Declared before the clock, so the server is built first and outlives the clock on
    // destruction.
    RecordingServer server{FixBKReply};
    QDateTime now;
    TMarketClock clock{[this] { return now; }};
};
} // namespace

TEST_F(MarketClockTest, FixedSectorsFollowTheDailySchedule) {
    QStringList filled;
    clock.SetFillFixBK([&](const QString& name) { filled << name; });

    TickAt(8, 0); // empty list: the first tick downloads
    // Three requests, one for each of BK0815, BK0816 and BK0817.
    EXPECT_EQ(server.count(), 3);
    // The stamp is the tick's date followed by its hour and minute.
    EXPECT_EQ(FixRefreshStamp(), QStringLiteral("202401020800"));
    // Four rows: two well-formed members from BK0815 and one each from the other two.
    ASSERT_EQ(FixBKLst().Count(), 4);
    // The fill callback ran once, with the name of the BK0816 sector.
    EXPECT_EQ(filled, QStringList{QStringLiteral("昨日连板")});

    // Before 09:31 with members present and today's stamp set, the next minute sends nothing.
    TickAt(8, 1);
    EXPECT_EQ(server.count(), 3);
    TickAt(9, 32); // the first tick after 09:31 downloads again
    EXPECT_EQ(server.count(), 6);
    EXPECT_EQ(FixRefreshStamp(), QStringLiteral("202401020932"));
    // After the post-opening download, later ticks on the same day send nothing.
    TickAt(10, 0);
    EXPECT_EQ(server.count(), 6);
}

// Rows follow the replies in request order and, within a reply, the server's order; the 00x entry
// is dropped.
TEST_F(MarketClockTest, MembersKeepTheServersOrderAndOnlyWellFormedIds) {
    TickAt(8, 0);
    ASSERT_EQ(FixBKLst().Count(), 4);
    EXPECT_EQ(FixBKLst().At(0).StockID, QStringLiteral("sh600001"));
    EXPECT_EQ(FixBKLst().At(0).BKName, QStringLiteral("昨日涨停"));
    EXPECT_EQ(FixBKLst().At(1).StockID, QStringLiteral("sz000002"));
    EXPECT_EQ(FixBKLst().At(2).StockID, QStringLiteral("sz300003"));
    EXPECT_EQ(FixBKLst().At(2).BKName, QStringLiteral("昨日连板"));
    EXPECT_EQ(FixBKLst().At(3).StockID, QStringLiteral("sh600004"));
    EXPECT_EQ(FixBKLst().At(3).BKName, QStringLiteral("昨日触板"));
}

TEST_F(MarketClockTest, ListRequestsCarryTheQueryKeysInOrder) {
    TickAt(8, 0);
    const QStringList targets = server.targets();
    ASSERT_EQ(targets.size(), 3);
    const QStringList codes = {QStringLiteral("BK0815"), QStringLiteral("BK0816"), QStringLiteral("BK0817")};
    for (int i = 0; i < 3; ++i) {
        const QString& t = targets[i];
        EXPECT_TRUE(t.startsWith(QLatin1String("/api/qt/clist/get?cb=jQuery"))) << t.toStdString();
        QStringList keys;
        for (const QString& pair : t.mid(t.indexOf(QLatin1Char('?')) + 1).split(QLatin1Char('&')))
            keys << pair.section(QLatin1Char('='), 0, 0);
        // The exact key order of the query, not only the set of keys.
        EXPECT_EQ(keys.join(QLatin1Char(',')), QStringLiteral("cb,pn,pz,po,np,ut,fltt,invt,fid,fs,fields,_"));
        // Each request names its own sector code in the fs filter, in the order BK0815, BK0816,
        // BK0817.
        EXPECT_TRUE(t.contains(QStringLiteral("&fs=b:") + codes[i] + QStringLiteral("+f:!50&")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QLatin1String("&fields=F2,F13,F12,F14,F18,F3,F8&")));
        EXPECT_TRUE(t.endsWith(QLatin1String("%20")));
    }
}

// A failed download leaves the list empty: before 09:31 the next tick tries again.
TEST_F(MarketClockTest, FailedDownloadBeforeTheOpeningIsRetriedNextMinute) {
    // Every target gets the same unreadable reply, so all three sectors fail.
    RecordingServer failing([](const std::string&) { return std::string("not json"); });
    SetSimulatedBase(failing.baseUrl());
    TickAt(8, 0);
    EXPECT_TRUE(FixBKLst().IsEmpty());
    EXPECT_EQ(FixRefreshStamp(), QString()) << "a failed download is no download of the day";
    TickAt(8, 1);
    // Six requests: three at 08:00 and three again at 08:01.
    EXPECT_EQ(failing.count(), 6);
}

// The day's download of one sector fails, or comes back without members:
// that sector keeps its last good rows, the others take the new ones, and the
// next tick tries again, also before 09:31 with members present.
TEST_F(MarketClockTest, ASectorThatDidNotComeKeepsItsLastGoodMembersUntilARetrySucceeds) {
    QStringList filled;
    clock.SetFillFixBK([&](const QString& name) { filled << name; });
    // Four ways a sector can fail: unreadable text, null data, an empty member list, and an empty
    // body.
    const char* const badReplies[] = {"not json", R"(jQuery1_2({"data":null}))",
                                      R"(jQuery1_2({"data":{"total":0,"diff":[]}}))", ""};
    for (const char* bad : badReplies) {
        SCOPED_TRACE(bad);
        FixBKLst().DelAll();
        SetFixRefreshStamp(QString());
        // Only BK0815 fails; BK0816 answers with a different member than the normal server, so a
        // replaced sector can be told from a kept one.
        RecordingServer partly([bad](const std::string& target) {
            if (target.find("BK0815") != std::string::npos)
                return std::string(bad);
            if (target.find("BK0816") != std::string::npos)
                return std::string(R"js(jQuery1_2({"data":{"diff":[{"f12":"300009","f13":0}]}}))js");
            return FixBKReply(target);
        });
        SetSimulatedBase(partly.baseUrl());
        TickAt(8, 0);
        EXPECT_EQ(FixBKLst().StockCount(QStringLiteral("昨日涨停")), 0);
        // Two rows: sz300009 from BK0816 and sh600004 from BK0817, with nothing for the failed
        // sector.
        EXPECT_EQ(FixBKLst().Count(), 2);
        TickAt(8, 1);
        // Six requests: three at 08:00 and three at 08:01, the failed sector forcing a retry
        // although rows exist.
        EXPECT_EQ(partly.count(), 6) << "tried again before 09:31 although members are there";

        SetSimulatedBase(server.baseUrl());
        TickAt(8, 2);
        // Against the complete server the 08:02 tick fills all four rows and sets the stamp to
        // that minute.
        ASSERT_EQ(FixBKLst().Count(), 4);
        EXPECT_EQ(FixRefreshStamp(), QStringLiteral("202401020802"));

        SetSimulatedBase(partly.baseUrl());
        filled.clear();
        TickAt(9, 40); // the day's download after the opening
        // The failed sector's two rows from the 08:02 download stay in place.
        EXPECT_EQ(FixBKLst().StockCount(QStringLiteral("昨日涨停")), 2) << "kept";
        EXPECT_EQ(FixBKLst().At(0).StockID, QStringLiteral("sh600001"));
        ASSERT_EQ(FixBKLst().StockCount(QStringLiteral("昨日连板")), 1);
        EXPECT_EQ(FixBKLst().At(2).StockID, QStringLiteral("sz300009")) << "replaced";
        EXPECT_EQ(filled, QStringList{QStringLiteral("昨日连板")}) << "the kept sector's rows stay";
        // The stamp stays at 08:02 because the 09:40 download was not complete.
        EXPECT_EQ(FixRefreshStamp(), QStringLiteral("202401020802"));
        TickAt(9, 41);
        // Twelve: six from the morning, three at 09:40 and three at 09:41.
        EXPECT_EQ(partly.count(), 12) << "tried again at the next tick";

        SetSimulatedBase(server.baseUrl());
        TickAt(9, 42);
        // Only a download in which every sector came moves the stamp, here to the 09:42 tick.
        EXPECT_EQ(FixRefreshStamp(), QStringLiteral("202401020942"));
        const int complete = server.count();
        TickAt(9, 43);
        EXPECT_EQ(server.count(), complete) << "no retry after a complete download";
    }
}

// The start-up could not load the margin list: each tick tries again off the
// main thread until it is there, and tells the main thread when it tried.
TEST_F(MarketClockTest, AMissingMarginListIsTriedAgainAtEachTickUntilItIsThere) {
    // Atomics because the refresh callback runs on the worker thread while the test reads them on
    // the main thread.
    std::atomic<int> refreshed{0};
    std::atomic<bool> onMainThread{false};
    int arrived = 0;
    bool missing = true;
    // Three callbacks: whether the list is still missing, the retry run off the main thread, and a
    // notice back on the main thread once it tried.
    clock.SetMarginRetry({[&] { return missing; },
                          [&] {
                              ++refreshed;
                              onMainThread = QThread::currentThread() == qApp->thread();
                          },
                          [&] { ++arrived; }});
    TickAt(8, 0);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(arrived, 1);
    TickAt(8, 1); // nothing else is due: the margin list alone starts the worker
    EXPECT_EQ(refreshed, 2);
    missing = false;
    // With the list present no refresh runs, and the main-thread notice does not come either:
    // arrived stays at 2.
    TickAt(8, 2);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(arrived, 2);
}

TEST_F(MarketClockTest, NewDayLooksUpTheServerDateOffTheMainThread) {
    ScopedDataDir dataDir;
    // Only the market-status lookup gets an answer; the other lookups, the sh000001 quote among
    // them, get empty bodies.
    RecordingServer quotes([](const std::string& target) {
        if (target == "/q=marketStat,stdunixtime")
            return std::string("v_marketStat=\"2024-01-03 09:00:01|0\";");
        return std::string();
    });
    SetSimulatedBase(quotes.baseUrl());
    SetFixRefreshStamp(QStringLiteral("202401020932"));
    FixBKLst().Add(QStringLiteral("昨日涨停"), QStringLiteral("sh600001"));
    // The tick's day is one past the current date set in SetUp, which starts the new-day lookups.
    now = QDateTime(QDate(2024, 1, 3), QTime(9, 0));
    clock.MarketClockTick();
    EXPECT_EQ(CurDate(), QStringLiteral("20240102")); // nothing applied before the lookups end
    ASSERT_TRUE(ProcessEventsUntil([&] { return !clock.Busy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(CurDate(), QStringLiteral("20240103"));
    // The trading day comes from sh000001's quote; an empty reply falls back to today.
    EXPECT_EQ(TradeDate(), QStringLiteral("20240103"));
    // The market-status lookup is the first request sent.
    EXPECT_EQ(quotes.targets().value(0), QStringLiteral("/q=marketStat,stdunixtime"));
    QFile log(dataDir.file(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    // The log must hold the three steps in this order, the second with the server's date-time
    // text.
    EXPECT_TRUE(text.contains(QLatin1String("GetCurDate1\nGetCurDate2:2024-01-03 09:00:01\nGetCurDate3\n")))
        << text.toStdString();
}
