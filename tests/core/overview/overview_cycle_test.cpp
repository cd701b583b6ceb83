// One cycle of the overall view against the simulated market: every feed is
// understood and agrees with the rest of the market; a dead host fails every feed.

#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/overview/OverviewCycle.h"
#include "core/overview/OverviewRecords.h"
#include "marketsim/MarketSimServer.h"

#include <gtest/gtest.h>

namespace {

// The fetch wrapper records each URL in call order and then hands it to the real web fetch, so the
// test can check both the number of feeds and their sequence.
TEST(OverviewCycle, EveryFeedOfTheSimulatedMarketIsUnderstood) {
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    // Directs every feed's requests to the simulated market server.
    SetSimulatedBase(server.baseUrl());
    QStringList urls;
    const TOverviewFetch fetch = [&urls, inner = OverviewWebFetch()](const QString& url, QString& text,
                                                                     QString& error) {
        urls << url;
        return inner(url, text, error);
    };
    const TOverviewCycle cycle = FetchOverviewCycle(fetch);
    EXPECT_TRUE(cycle.Failures.isEmpty()) << cycle.Failures.join(QLatin1Char('\n')).toStdString();
    // One request per feed: a retried or skipped feed would change this count.
    ASSERT_EQ(urls.size(), kOverviewFeedCount);
    const char* paths[] = {"/api/market_indicator/latest",
                           "/api/qt/ulist.np/get",
                           "/minute/sh000001.js",
                           "/minute/sz399001.js",
                           "sty=FPGBKI",
                           "todayDaPanYiDong",
                           "/api/qt/kamt/get",
                           "/getAllStockChanges"};
    // Feed order is fixed; each URL must contain its own feed's path fragment at the same index.
    for (int i = 0; i < kOverviewFeedCount; ++i)
        EXPECT_TRUE(urls[i].contains(QLatin1String(paths[i]))) << urls[i].toStdString();

    // Each optional result is set only when its feed succeeded.
    ASSERT_TRUE(cycle.Mood && cycle.Indexes && cycle.Northbound && cycle.SHTimeLine && cycle.SZTimeLine);
    // Each chart's minutes are merged with its index's quote: the scale needs the previous close.
    for (const TTimeDataList* series : {&*cycle.SHTimeLine, &*cycle.SZTimeLine}) {
        EXPECT_GT(series->FLastPrice, 0) << series->FStockID.toStdString();
        EXPECT_FALSE(series->FStockName.isEmpty()) << series->FStockID.toStdString();
    }
    const int rise = cycle.Mood->RiseCount.toInt(), fall = cycle.Mood->FallCount.toInt();
    EXPECT_GT(rise + fall + cycle.Mood->StayCount.toInt(), 4000);
    ASSERT_EQ(cycle.Indexes->size(), 6u);
    int home = 0, up = 0;
    for (size_t i = 0; i < cycle.Indexes->size(); ++i) {
        const TIndexRow& row = (*cycle.Indexes)[i];
        if (i > 0) {
            // Across the cycle the index rows are sorted by change, highest first.
            EXPECT_GE((*cycle.Indexes)[i - 1].Change, row.Change); // by change, highest first
        }
        if (row.HasBreadth()) {
            ++home;
            up += row.Up.toInt();
        }
    }
    // Exactly three of the six rows carry rising and falling counts.
    EXPECT_EQ(home, 3);
    EXPECT_GT(up, rise); // both Shenzhen indexes count their market's rising shares
    EXPECT_TRUE(cycle.HasSectors && cycle.HasMessages && cycle.HasCounts);
    EXPECT_GT(cycle.Sectors.Count(), 10);
    // Count rows are capped, numbered from 1 and ordered by descending SortValue.
    EXPECT_LE(cycle.Counts.Count(), 100);
    for (int i = 0; i < cycle.Counts.Count(); ++i) {
        EXPECT_EQ(cycle.Counts.At(i)->SN, i + 1);
        if (i > 0) {
            EXPECT_GE(cycle.Counts.At(i - 1)->SortValue, cycle.Counts.At(i)->SortValue);
        }
    }
}

TEST(OverviewCycle, ADeadHostFailsEveryFeedAndSetsNothing) {
    // Short timeouts keep the dead-host case quick; every feed still has to fail.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    const TOverviewCycle cycle = FetchOverviewCycle(OverviewWebFetch());
    // Each failed feed adds one entry to Failures.
    EXPECT_EQ(cycle.Failures.size(), kOverviewFeedCount);
    EXPECT_FALSE(cycle.Mood || cycle.Indexes || cycle.Northbound || cycle.SHTimeLine || cycle.SZTimeLine);
    EXPECT_FALSE(cycle.HasSectors || cycle.HasMessages || cycle.HasCounts);
}

} // namespace
