#include "StartupTestSupport.h"
#include "app/StartupLookups.h"
#include "core/AppGlobals.h"
#include "core/cycle/WorkerThreads.h"
#include "core/net/Hosts.h"
#include "core/settings/RRList.h"
#include "marketsim/MarketSimServer.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
QString Today() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

class StartupLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadHosts(); // the fresh folder has no [Hosts]
        SetCurDate(QStringLiteral("19990101"));
        SetTradeDate(QStringLiteral("19990101"));
        RRList().Clear();
    }
    void TearDown() override {
        SetSimulatedBase(QString());
        AppClosing = false;
    }
    ScopedDataDir FDir;
};
} // namespace

TEST_F(StartupLookupsTest, AnsweredInTimeTheyRunInOrderAndApplyBeforeTheStartUpGoesOn) {
    MarketSimServer sim;
    ASSERT_TRUE(sim.start(0));
    SetSimulatedBase(sim.baseUrl());
    {
        TStartupLookups lookups(10s);
        lookups.StartDateLookups();
        EXPECT_TRUE(lookups.DatesDone());
        EXPECT_EQ(TradeDate(), Today()); // the simulator trades every day
        EXPECT_EQ(CurDate(), Today());
        lookups.StartMarginList();
        EXPECT_TRUE(lookups.MarginListDone());
    }
    EXPECT_GT(RRList().Count(), 0);
    EXPECT_TRUE(InOrder(RunLogFileLines(),
                        {"GetCurDate1", "GetCurDate3", "GetTradeDate1", "GetRR1", "GetRR3", "GetRR5"}))
        << RunLogFileLines().join('\n').toStdString();
}

// The services hold their replies past the bound: the start-up goes on with
// the fallbacks and takes the results when they come, in the same order.
TEST_F(StartupLookupsTest, ASilentNetworkDoesNotHoldTheStartUpAndLateResultsStillCount) {
    HeldServer server;
    SetSimulatedBase(server.baseUrl());
    TStartupLookups lookups(150ms);

    lookups.StartDateLookups();
    EXPECT_FALSE(lookups.DatesDone());
    SetCurDate(Today()); // what LoadSettings does
    lookups.StartMarginList();
    EXPECT_FALSE(lookups.MarginListDone());
    EXPECT_EQ(TradeDate(), QStringLiteral("19990101"));

    server.Release();
    ASSERT_TRUE(ProcessEventsUntil([&] { return lookups.MarginListDone(); }));
    EXPECT_TRUE(lookups.DatesDone());
    EXPECT_EQ(TradeDate(), Today()); // an empty reply falls back to today
    EXPECT_EQ(CurDate(), Today());
    EXPECT_TRUE(InOrder(RunLogFileLines(), {"GetCurDate3", "GetTradeDate1", "GetRR1"}));
}

// A server date that comes after LoadSettings must not replace the local date.
TEST_F(StartupLookupsTest, ALateServerDateLeavesTheLocalDateOfTheSettings) {
    HeldServer server;
    SetSimulatedBase(server.baseUrl());
    TStartupLookups lookups(50ms);
    lookups.StartDateLookups();
    SetCurDate(QStringLiteral("20200102")); // stands for the local date LoadSettings set
    lookups.StartMarginList();
    server.Release();
    ASSERT_TRUE(ProcessEventsUntil([&] { return lookups.MarginListDone(); }));
    EXPECT_EQ(CurDate(), QStringLiteral("20200102"));
}

TEST_F(StartupLookupsTest, ShutDownStopsLookupsThatAreStillOut) {
    HeldServer server;
    SetSimulatedBase(server.baseUrl());
    auto lookups = std::make_unique<TStartupLookups>(50ms);
    lookups->StartDateLookups();
    lookups->StartMarginList();
    ASSERT_TRUE(ProcessEventsUntil([&] { return server.Requests() > 0; }));

    AppClosing = true; // the fetch gives up once the program closes
    EXPECT_TRUE(WorkerThreads().TerminateAll(5000));
    lookups.reset();
    EXPECT_EQ(TradeDate(), QStringLiteral("19990101"));
}
