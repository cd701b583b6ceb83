/*
 * Checks one quote cycle of the main worker against a recording server, and the plan it follows:
 * how identifiers are grouped by market, batched and encoded, in what order the groups go out, and
 * which identifiers are dropped. Further tests cover an empty or all-unknown fetch list, ticks
 * while a cycle runs, shut-down during a slow request or while the completion waits for the main
 * thread, and the flag for whether the A-share host answered. RunCycle builds a fresh list and
 * worker for each call, so no state carries over between cycles.
 */
#include "CycleTestSupport.h"

#include "core/AppGlobals.h"
#include "core/cycle/QuoteRequests.h"
#include "core/cycle/ThrdMain.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/quote/StockRec.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// Consecutive Shanghai codes joined by commas: AShareIds(0, 3) gives sh600000,sh600001,sh600002.
QString AShareIds(int first, int count) {
    QStringList ids;
    for (int i = first; i < first + count; ++i)
        ids << QStringLiteral("sh%1").arg(600000 + i);
    return ids.join(QLatin1Char(','));
}

// Fully decoded, so encoded commas and colons in a value compare as plain text.
QString QueryValue(const QString& target, const QString& key) {
    return QUrlQuery(QUrl(target).query()).queryItemValue(key, QUrl::FullyDecoded);
}

// Runs one cycle of a fresh worker over `ids` against `server` and waits until it is idle again.
class QuoteCycleTest : public ::testing::Test {
protected:
    // Both flags are program-wide; clearing them lets each test see only its own cycle's effects.
    void SetUp() override {
        EnsureCoreApp();
        AppClosing = false;
        DataReady = false;
    }

    // The list, context and worker live only in this call, and the worker is idle before they go.
    void RunCycle(RecordingServer& server, const QString& ids, bool* completed = nullptr) {
        SetSimulatedBase(server.baseUrl());
        TStockList list;
        QObject context;
        TThrdMain worker(list, &context, [ids] { return ids; });
        bool done = false;
        ASSERT_TRUE(worker.GetData([&](const QString&) { done = true; }));
        ASSERT_TRUE(ProcessEventsUntil([&] { return worker.IsIdle(); }));
        if (completed)
            *completed = done;
    }
};
} // namespace

// The whole routing of one cycle: batch sizes, codes, and the order of sends.
TEST_F(QuoteCycleTest, OneCycleRequestsEachGroupInOrder) {
    // No reply function, so every request gets an empty body.
    RecordingServer server;
    const QString ids = QStringLiteral("IF2012,") + AShareIds(0, 120) +
                        QStringLiteral(",hk00700,IH20121,hk00005,21_i:100.HSI,9_i:100.XYZ,sh60000x,"
                                       "21_i:100.N225,3_i:100.SPX");
    bool completed = false;
    RunCycle(server, ids, &completed);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(DataReady);

    const QStringList targets = server.targets();
    // Eight requests: IF futures, A-shares in batches of 50 (120 becomes 50, 50, 20) with the IH
    // futures between the second and third batch, one Hong Kong request, then one request per
    // outside-index prefix.
    ASSERT_EQ(targets.size(), 8) << targets.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QueryValue(targets[0], QStringLiteral("id")), QStringLiteral("IF20121"));
    // An A-share batch is the codes joined by commas with a trailing comma.
    EXPECT_EQ(targets[1], QStringLiteral("/q=") + AShareIds(0, 50) + QLatin1Char(','));
    EXPECT_EQ(targets[2], QStringLiteral("/q=") + AShareIds(50, 50) + QLatin1Char(','));
    EXPECT_EQ(QueryValue(targets[3], QStringLiteral("id")), QStringLiteral("IH20121"));
    EXPECT_EQ(targets[4], QStringLiteral("/q=") + AShareIds(100, 20) + QLatin1Char(','));
    // Both Hong Kong codes in one request, each with a 5 appended and a comma after it.
    EXPECT_EQ(QueryValue(targets[5], QStringLiteral("cmd")), QStringLiteral("007005,000055,"));
    // The two indices with prefix 21 share one request whose pz is that prefix; SPX with prefix 3
    // gets its own.
    EXPECT_EQ(QueryValue(targets[6], QStringLiteral("pz")), QStringLiteral("21"));
    EXPECT_EQ(QueryValue(targets[6], QStringLiteral("fs")), QStringLiteral("i:100.HSI,i:100.N225"));
    EXPECT_EQ(QueryValue(targets[7], QStringLiteral("pz")), QStringLiteral("3"));
    // The unknown index XYZ and the malformed sh60000x appear in no request.
    for (const QString& t : targets)
        EXPECT_FALSE(t.contains(QLatin1String("XYZ")) || t.contains(QLatin1String("60000x")))
            << t.toStdString();
}

// Each expected entry is the group, the codes text and the page size; as the SX5E case shows,
// indices with different prefixes become separate requests.
TEST(QuoteRequestPlan, RoutesEachMarketGroup) {
    struct Case {
        const char* ids;
        QList<TQuoteRequest> expected;
    };
    const Case cases[] = {
        {"IF2012", {{TQuoteGroup::Futures, "IF20121", {}}}},
        {"if2012,IFL8123", {{TQuoteGroup::Futures, "if20121", {}}, {TQuoteGroup::Futures, "IFL8123", {}}}},
        {"hk00700", {{TQuoteGroup::HongKong, "007005,", {}}}},
        {"23_i:100.SX5E,6_i:100.X,21_i:100.HSI",
         {{TQuoteGroup::OutsideIndex, "i:100.HSI", "21"},
          {TQuoteGroup::OutsideIndex, "i:100.SX5E", "23"},
          {TQuoteGroup::OutsideIndex, "i:100.X", "6"}}},
        {"9_i:100.XYZ", {}},
        {"sz000001,,SH600000", {{TQuoteGroup::AShare, "sz000001,SH600000,", {}}}},
        {"sh600000&x=1,sz00001", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanQuoteRequests(QString::fromUtf8(c.ids)), c.expected) << c.ids;
}

// Fifty codes fill one Hong Kong request; the 51st, hk00051, goes alone as 000515 with its comma.
TEST(QuoteRequestPlan, FiftyOneHongKongCodesMakeTwoRequests) {
    QStringList ids;
    for (int i = 1; i <= 51; ++i)
        ids << QStringLiteral("hk%1").arg(i, 5, 10, QLatin1Char('0'));
    const QList<TQuoteRequest> plan = PlanQuoteRequests(ids.join(QLatin1Char(',')));
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].codes.count(QLatin1Char(',')), 50);
    EXPECT_EQ(plan[1].codes, QStringLiteral("000515,"));
}

TEST_F(QuoteCycleTest, EmptyFetchListSendsNothingAndRunsNoCompletion) {
    RecordingServer server;
    bool completed = true;
    RunCycle(server, QString(), &completed);
    // With an empty fetch list the cycle neither runs the completion nor sets DataReady.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(DataReady);
    EXPECT_EQ(server.count(), 0);
}

// Only unknown identifiers: nothing is sent, so there is nothing to repaint.
TEST_F(QuoteCycleTest, CycleWithNothingToSendSetsDataReadyWithoutCompletion) {
    RecordingServer server;
    bool completed = true;
    RunCycle(server, QStringLiteral("9_i:100.XYZ"), &completed);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(DataReady);
    EXPECT_EQ(server.count(), 0);
}

namespace {
// A server whose replies wait until the test opens the gate (or a cap passes).
struct GatedServer {
    std::mutex mutex;
    std::condition_variable cond;
    bool open = false;
    // Declared after the mutex, condition and flag it uses, so it is built after them and
    // destroyed before them.
    RecordingServer server{[this](const std::string&) {
        std::unique_lock lock(mutex);
        cond.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
        return std::string();
    }};
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        cond.notify_all();
    }
    // Opening the gate on destruction lets any blocked handler return instead of waiting out its
    // cap.
    ~GatedServer() { release(); }
};
} // namespace

TEST_F(QuoteCycleTest, TicksDuringARunningCycleStartNothing) {
    GatedServer gated;
    SetSimulatedBase(gated.server.baseUrl());
    TStockList list;
    QObject context;
    TThrdMain worker(list, &context, [] { return QStringLiteral("sh600000"); });
    int completions = 0;
    const auto finished = [&](const QString&) { ++completions; };
    ASSERT_TRUE(worker.GetData(finished));
    // The single request is out and held, so the cycle is still running.
    ASSERT_TRUE(ProcessEventsUntil([&] { return gated.server.count() == 1; }));
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(worker.GetData(finished));
    gated.release();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.IsIdle(); }));
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(worker.GetData(finished));
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.IsIdle(); }));
    EXPECT_EQ(completions, 2);
    // Two requests: one per cycle, none from the refused ticks.
    EXPECT_EQ(gated.server.count(), 2);
}

TEST_F(QuoteCycleTest, TerminatingDuringASlowRequestReturnsWithinTheBound) {
    GatedServer gated;
    SetSimulatedBase(gated.server.baseUrl());
    // Shorter fetch timeouts for this test; the last line sets them back to 60 seconds.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
    TStockList list;
    QObject context;
    // Sixty codes make two A-share batches, 50 and 10.
    TThrdMain worker(list, &context, [] { return AShareIds(0, 60); });
    bool completed = false;
    ASSERT_TRUE(worker.GetData([&](const QString&) { completed = true; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return gated.server.count() == 1; }));
    EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
    EXPECT_EQ(gated.server.count(), 1); // the second batch is never sent
    // After TerminateAll the worker takes no new cycle.
    EXPECT_FALSE(worker.GetData([](const QString&) {}));
    SetFetchTimeouts(std::chrono::milliseconds(60000), std::chrono::milliseconds(60000));
}

// A shut-down while the completion is waiting for the main thread must release the worker.
TEST_F(QuoteCycleTest, TerminatingReleasesAWaitingCompletion) {
    RecordingServer server;
    SetSimulatedBase(server.baseUrl());
    TStockList list;
    QObject context;
    // Atomic because the fetch-list function runs on the worker thread.
    std::atomic_bool listTaken{false};
    TThrdMain worker(list, &context, [&] {
        listTaken = true;
        return QStringLiteral("sh600000");
    });
    bool completed = false;
    ASSERT_TRUE(worker.GetData([&](const QString&) { completed = true; }));
    // The worker has taken its list; from here the test runs no events until the stop.
    ASSERT_TRUE(ProcessEventsUntil([&] { return listTaken.load(); }));
    // No more events run here: the completion stays queued until the stop releases it.
    ASSERT_TRUE(server.waitForCount(1));
    EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    QCoreApplication::processEvents();
    // The stopped worker's queued completion did not run in the event pass after the stop.
    EXPECT_FALSE(completed);
}

// Whether the Shanghai and Shenzhen host answered follows its latest request;
// a failing Hong Kong request after it does not count.
TEST_F(QuoteCycleTest, TheAShareHostsLatestAnswerIsKept) {
    RecordingServer server;
    RunCycle(server, QStringLiteral("sh600000"));
    EXPECT_TRUE(LastAShareRequestAnswered());
    // Short timeouts so the failed request below returns quickly.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    // Port 9 on loopback, where none of these test servers listens.
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    TStockList list;
    // A single planned A-share group sent directly on this thread, outside any cycle.
    SendGroupRequest(list, PlanQuoteRequests(QStringLiteral("sh600000")).first());
    EXPECT_FALSE(LastAShareRequestAnswered());
    SendGroupRequest(list, PlanQuoteRequests(QStringLiteral("hk00700")).first());
    EXPECT_FALSE(LastAShareRequestAnswered());
    // A new answered A-share request sets the flag back to true.
    RunCycle(server, QStringLiteral("sh600000"));
    EXPECT_TRUE(LastAShareRequestAnswered());
    SetFetchTimeouts(std::chrono::seconds(60), std::chrono::seconds(60));
}
