// The board workers' fetches against the simulated market, and what the
// ranking window does with each kind of page.

#include "core/boards/BoardWorkers.h"
#include "core/boards/ListRecords.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "marketsim/MarketSimServer.h"

#include <gtest/gtest.h>

namespace {

// Runs the three fetches against a local MarketSimServer: the DY sector list, the members of its
// first sector, and page 2 of the ranking at 25 rows. The ranking page must also report a total
// above 1000.
TEST(BoardFetches, EachFeedOfTheSimulatedMarketIsUnderstood) {
    MarketSimServer server;
    ASSERT_TRUE(server.start());
    SetSimulatedBase(server.baseUrl());
    const TBoardReply sectors = FetchBKList({QStringLiteral("DY")});
    ASSERT_TRUE(sectors.Understood);
    ASSERT_GT(sectors.Rows.Count(), 0);
    const TBoardReply members = FetchBKStocks({sectors.Rows.At(0)->id, false});
    EXPECT_TRUE(members.Understood);
    EXPECT_GT(members.Rows.Count(), 0);
    const TBoardReply page = FetchAList({2, 25, QStringLiteral("f3"), QStringLiteral("1"), false});
    EXPECT_TRUE(page.Understood);
    EXPECT_EQ(page.Rows.Count(), 25);
    EXPECT_GT(page.Total, 1000);
}

TEST(BoardFetches, AFailedFetchIsNoReply) {
    // The fetch timeouts are cut to two seconds so the unreachable address fails quickly. Each
    // failed fetch comes back with Understood false.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    EXPECT_FALSE(FetchBKList({QStringLiteral("GN")}).Understood);
    EXPECT_FALSE(FetchBKStocks({QStringLiteral("BK0420"), false}).Understood);
    EXPECT_FALSE(FetchAList({1, 30, QStringLiteral("f3"), QStringLiteral("1"), false}).Understood);
}

// NextAListStep reads a ranking reply against its request. A non-reply keeps the shown rows and
// leaves lastPage alone. An empty page past the end of 5000 rows at 30 per page asks for page 167.
// An understood page is shown with the last page taken from the total, or 1 when the total is 0.
TEST(AListSteps, PagesPastTheEndAskForTheLastAndNonRepliesKeepTheRows) {
    struct Case {
        bool understood;
        int rows, total, page, size;
        TAListStep step;
        int lastPage;
    } cases[] = {
        {false, 0, 0, 3, 30, TAListStep::KeepRows, -1},
        {true, 30, 5000, 3, 30, TAListStep::Show, 167},
        {true, 0, 5000, 168, 30, TAListStep::AskLastPage, 167},
        {true, 20, 5000, 167, 30, TAListStep::Show, 167},
        {true, 0, 0, 1, 30, TAListStep::Show, 1},
    };
    for (const Case& c : cases) {
        TBoardReply reply;
        reply.Understood = c.understood;
        reply.Total = c.total;
        for (int i = 0; i < c.rows; ++i)
            reply.Rows.Add(std::make_unique<TPHRec>());
        // Starts at -1 so a step that does not write the last page is visible.
        int lastPage = -1;
        EXPECT_EQ(NextAListStep({c.page, c.size, QStringLiteral("f3"), QStringLiteral("1"), false}, reply,
                                lastPage),
                  c.step)
            << c.page;
        EXPECT_EQ(lastPage, c.lastPage) << c.page;
    }
}

} // namespace
