// A security added to the watch list queues three background refreshes of
// its bar cache (daily unadjusted, weekly forward-adjusted, monthly
// backward-adjusted), which the task queue runs against the market.
#include "core/charts/DayKDataTask.h"
#include "core/charts/KLineCache.h"
#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/tasks/ThrdTaskDo.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// The simulated market listens on a free port and becomes the request base. A zero-delay queue is
// installed as the task queue that runs the refreshes.
TEST(BarPrefetch, AnAddedSecurityGetsItsThreeCacheFiles) {
    ScopedDataDir dir;
    MarketSimServer market;
    ASSERT_TRUE(market.start(0));
    SetSimulatedBase(market.baseUrl());
    TThrdTaskDo queue(std::chrono::milliseconds(0));
    SetTaskQueue(&queue);
    {
        TStockList quotes;
        TStockGridModel grid(quotes);
        ConnectBarPrefetch(grid);
        ASSERT_TRUE(grid.AddSelfStock(QStringLiteral("SZ000725"), QStringLiteral("A"), true));
        // The same code in lower case is rejected, so it queues no further refreshes.
        EXPECT_FALSE(
            grid.AddSelfStock(QStringLiteral("sz000725"), QStringLiteral("A"), true)); // no second prefetch
    }
    const QString files[] = {
        KLineCachePath(QStringLiteral("sz000725"), QStringLiteral("nofq"), QStringLiteral("D")),
        KLineCachePath(QStringLiteral("sz000725"), QStringLiteral("qfq"), QStringLiteral("W")),
        KLineCachePath(QStringLiteral("sz000725"), QStringLiteral("hfq"), QStringLiteral("M"))};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A running task is no longer pending, so the wait needs both an idle queue and an empty one,
    // polling every 20 ms for up to 60 s.
    while (!(queue.IsIdle() && queue.PendingCount() == 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The queue and base are detached before the asserts, so a failure cannot leave them set for
    // later tests.
    SetTaskQueue(nullptr);
    queue.requestStop();
    SetSimulatedBase(QString());
    for (const QString& file : files) {
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        TDayDataList list;
        const TCacheRead read = ParseKLineCache(f.readAll(), list);
        EXPECT_TRUE(read.complete && !read.broken) << file.toStdString();
        EXPECT_GT(list.Count(), 30) << file.toStdString();
    }
}
