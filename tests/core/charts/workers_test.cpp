// The chart workers on real threads against the simulated market: results
// arrive on the main thread, a busy worker takes no second request, and a
// series that ends empty raises no event and keeps the shown bars.
#include "core/charts/ThrdDayShape.h"
#include "core/charts/ThrdTimeShape.h"
#include "core/cycle/WorkerThreads.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {
void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_core_charts";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

class ChartWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        ASSERT_TRUE(FMarket.start(0));
        SetSimulatedBase(FMarket.baseUrl());
    }
    void TearDown() override { SetSimulatedBase(QString()); }

    ScopedDataDir FDir;
    MarketSimServer FMarket;
};
} // namespace

TEST_F(ChartWorkersTest, MinutesArriveOnTheMainThread) {
    TThrdTimeShape worker;
    int delivered = 0;
    bool onMain = false;
    TTimeDataList shown;
    ASSERT_TRUE(
        worker.GetData(QStringLiteral("sh600000"), QStringLiteral("5"), [&](const TTimeDataList& list) {
            ++delivered;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            shown = list;
        }));
    EXPECT_FALSE(
        worker.GetData(QStringLiteral("sh600000"), QStringLiteral("T"), [](const TTimeDataList&) {}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return delivered == 1; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(shown.ShapeType, QStringLiteral("5"));
    EXPECT_EQ(shown.Count(), 1210);
    EXPECT_FALSE(shown.FStockName.isEmpty());
}

TEST_F(ChartWorkersTest, BarsGoToTheProgramWideListAndAnEmptySeriesKeepsThem) {
    TDayDataList barList;
    TThrdDayShape worker(barList);
    int delivered = 0;
    const auto ask = [&](const char* id) {
        return worker.GetData(QLatin1String(id), QStringLiteral("M"), QStringLiteral("nofq"),
                              [&](const TDayDataList& list) {
                                  ++delivered;
                                  EXPECT_EQ(&list, &barList);
                              });
    };
    ASSERT_TRUE(ask("sz000001"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return delivered == 1; }));
    ASSERT_GT(barList.Count(), 30);
    EXPECT_EQ(barList.DataKey, QStringLiteral("sz000001Mnofq"));
    EXPECT_NE(barList[0].EMA12, 0);
    const int shown = barList.Count();

    // A security the market does not know: nothing to show, no event.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !worker.Busy(); }));
    ASSERT_TRUE(ask("sh699999"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !worker.Busy(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(barList.Count(), shown);
    EXPECT_EQ(barList.DataKey, QStringLiteral("sz000001Mnofq"));

    // Going back to the first series downloads it again (its key was cleared).
    ASSERT_TRUE(ask("sz000001"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return delivered == 2; }));
    EXPECT_EQ(barList.Count(), shown);
}
