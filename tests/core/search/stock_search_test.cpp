// The search object: the local table fetched once, one worker per search, and
// only the newest search reporting.
#include "SearchTestSupport.h"

#include "core/pools/PoolStockList.h"
#include "core/search/SearchLines.h"
#include "core/search/StockSearch.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace {

// Answers /s3/ with one entry per query word; "slow" waits until released.
class SuggestServer {
public:
    // Counts every request, including the ones still waiting. "slow" blocks until Release, "blank"
    // gets an empty body, and any other q comes back as the name of sz000002, so each reply shows
    // which query it answers.
    SuggestServer() {
        FServer.server().Get("/s3/", [this](const httplib::Request& req, httplib::Response& res) {
            ++FRequests;
            const std::string q = req.get_param_value("q");
            if (q == "slow") {
                std::unique_lock lock(FMutex);
                // The predicate guards against spurious wakeups, and the ten-second limit lets a
                // handler finish even if no one ever releases it.
                FReleased.wait_for(lock, std::chrono::seconds(10), [this] { return FRelease; });
                res.set_content("v_hint=\"sh~600001~slow~s~GP-A\";", "text/plain");
            } else if (q == "blank") {
                res.set_content("", "text/plain");
            } else {
                res.set_content("v_hint=\"sz~000002~" + q + "~f~GP-A\";", "text/plain");
            }
        });
        FServer.start();
    }
    // Lets a waiting handler go in the body, before FServer, the last member, is destroyed.
    ~SuggestServer() { Release(); }
    void Release() {
        std::lock_guard lock(FMutex);
        FRelease = true;
        FReleased.notify_all();
    }
    QString base() const { return FServer.baseUrl(); }
    int requests() const { return FRequests; }

private:
    std::mutex FMutex;
    std::condition_variable FReleased;
    bool FRelease = false;
    // Atomic because the handler increments it while the test thread reads it.
    std::atomic_int FRequests{0};
    LoopbackServer FServer;
};

// Collects what a search reports.
struct Results {
    explicit Results(TStockSearch& search) {
        // Using the search as context ties the connection to its lifetime. Each emission appends
        // one report, so size() counts reports and not lines.
        QObject::connect(&search, &TStockSearch::ResultsReady, &search,
                         [this](const QStringList& lines) { reports.append(lines); });
    }
    qsizetype size() const { return reports.size(); }
    QList<QStringList> reports;
};

QStringList IdsOf(const QStringList& lines) {
    QStringList ids;
    for (const QString& line : lines)
        ids.append(StockIDOfLine(line));
    return ids;
}

// FServer is declared before FSearch, so the URL lambda always sees a built server, and the search
// is destroyed first. TearDown releases slow handlers before waiting for workers, then processes
// events so queued reports are delivered before the next test.
class StockSearchTest : public ::testing::Test {
protected:
    StockSearchTest() { SearchTestApp(); }
    void TearDown() override {
        FServer.Release();
        EXPECT_TRUE(TStockSearch::WaitForSearches(10000));
        QCoreApplication::processEvents();
    }
    SuggestServer FServer;
    TStockSearch FSearch{nullptr, [this] { return FServer.base(); }};
};

// A contract is answered in the same call: the report is already there when FindStock returns, no
// worker is running and the server sees no request.
TEST_F(StockSearchTest, AFuturesContractIsAnsweredWithoutARequest) {
    Results results(FSearch);
    FSearch.FindStock(QStringLiteral("if2012"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(IdsOf(results.reports[0]), QStringList({"IF20121"}));
    EXPECT_EQ(TStockSearch::RunningSearches(), 0);
    EXPECT_EQ(FServer.requests(), 0);
}

// Both requests reach the server (two hits), so the slow search is not cancelled. Its late answer
// is simply dropped because "fast" is newer.
TEST_F(StockSearchTest, ASlowEarlierAnswerNeverReplacesANewerOne) {
    Results results(FSearch);
    FSearch.FindStock(QStringLiteral("slow"));
    FSearch.FindStock(QStringLiteral("fast"));
    ASSERT_TRUE(SpinUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(IdsOf(results.reports[0]), QStringList({"SZ000002"}));
    FServer.Release();
    ASSERT_TRUE(TStockSearch::WaitForSearches(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 1);
    EXPECT_EQ(FServer.requests(), 2);
}

// The contract answer, given without a worker, still counts as the newest search, so the slow
// answer released afterwards reports nothing.
TEST_F(StockSearchTest, AFuturesContractMakesEarlierSearchesStaleToo) {
    Results results(FSearch);
    FSearch.FindStock(QStringLiteral("slow"));
    FSearch.FindStock(QStringLiteral("IF2012"));
    FServer.Release();
    ASSERT_TRUE(TStockSearch::WaitForSearches(10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(IdsOf(results.reports[0]), QStringList({"IF20121"}));
}

// Blank text sends no request, and the empty body of "blank" gives no report at all, not an empty
// one: one request, zero reports.
TEST_F(StockSearchTest, ABlankAnswerReportsNothingAndABlankTextAsksNothing) {
    Results results(FSearch);
    FSearch.FindStock(QStringLiteral("   "));
    FSearch.FindStock(QStringLiteral("blank"));
    ASSERT_TRUE(TStockSearch::WaitForSearches(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 0);
    EXPECT_EQ(FServer.requests(), 1);
}

// "fast" matches the online echo sz000002 and the local record 688002 by name, and the online line
// comes first.
TEST_F(StockSearchTest, OnlineLinesComeFirstThenTheLocalMatches) {
    FSearch.LoadLocalStocks(QStringLiteral("var a=[{\"F\":\"1\",\"C\":\"688002\",\"N\":\"fast\",\"S\":\"F\"},"
                                           "{\"F\":\"1\",\"C\":\"688003\",\"N\":\"other\",\"S\":\"O\"}];"));
    Results results(FSearch);
    FSearch.FindStock(QStringLiteral("fast"));
    ASSERT_TRUE(SpinUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(IdsOf(results.reports[0]), QStringList({"SZ000002", "SH688002"}));
}

// The whole road against the simulated market: the local table arrives on
// the main thread, and a search lists online and STAR-market lines.
TEST(StockSearchSim, SearchesTheSimulatedMarket) {
    SearchTestApp();
    PoolStocks().Clear();
    MarketSimServer sim;
    ASSERT_TRUE(sim.start());
    TStockSearch search(nullptr, [&] { return sim.baseUrl(); });
    int loaded = 0;
    QObject::connect(&search, &TStockSearch::LocalTableLoaded, &search, [&] { ++loaded; });
    // The table loads in the background, and LocalTableLoaded is counted once it is delivered on
    // the main thread.
    search.LoadLocalTable();
    ASSERT_TRUE(SpinUntil([&] { return loaded == 1; }));
    EXPECT_GT(search.LocalTable().rowCount(), 10);
    for (const TLocalStock& r : search.LocalTable().Records())
        EXPECT_TRUE(r.StockCode.startsWith(QLatin1String("688"))) << r.StockCode.toStdString();

    Results results(search);
    search.FindStock(QStringLiteral("600030"));
    ASSERT_TRUE(SpinUntil([&] { return results.size() == 1; }));
    const QStringList lines = results.reports[0];
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(StockIDOfLine(lines.first()), QStringLiteral("SH600030"));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("中信证券")));

    // The simulated service has no suggestion for the STAR code 688008, so this report holds only
    // the local line.
    search.FindStock(QStringLiteral("lqkj"));
    ASSERT_TRUE(SpinUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(IdsOf(results.reports[1]), QStringList({"SH688008"}));
    // Waits for the workers to finish before search and sim go out of scope.
    EXPECT_TRUE(TStockSearch::WaitForSearches(10000));
}

} // namespace
