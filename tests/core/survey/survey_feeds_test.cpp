// Every survey and related-stocks feed of the simulated market, fetched
// over loopback and read by the window's own parsers.

#include "core/boards/ListRecords.h"
#include "core/info/StockSurveyChart.h"
#include "core/info/StockSurveyFetch.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "marketsim/MarketSimServer.h"

#include <gtest/gtest.h>

namespace {

// One simulated market server is started for the whole suite and deleted at its end. Each test
// points the fetch base at it again in SetUp, because SurveyFetchFailures points the base
// elsewhere and the order of tests is not fixed.
class SurveyFeeds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = new MarketSimServer;
        ASSERT_TRUE(Server->start());
    }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    void SetUp() override { SetSimulatedBase(Server->baseUrl()); }
    static MarketSimServer* Server;
};
MarketSimServer* SurveyFeeds::Server = nullptr;

// For both markets every area must parse: a title without the missing-information line, at least
// three labels, at least two sectors, all 19 basic items, at least five events with 10-character
// dates, and a positive income in every column.
TEST_F(SurveyFeeds, EveryAreaOfBothMarketsIsFilled) {
    for (const char* id : {"sh600000", "sz000001"}) {
        SCOPED_TRACE(id);
        const TSurveyTarget t = SurveyTargetOf(QLatin1String(id));
        const auto title = FetchSurveyTitle(t, QStringLiteral("名称"));
        ASSERT_TRUE(title);
        EXPECT_FALSE(title->contains(QStringLiteral("缺少相关信息")));
        const auto labels = FetchSurveyLabels(t);
        ASSERT_TRUE(labels);
        EXPECT_GE(labels->size(), 3);
        const auto sectors = FetchSurveyBKList(t);
        ASSERT_TRUE(sectors);
        EXPECT_GE(sectors->Count(), 2) << "an industry, a region and a concept";
        EXPECT_FALSE(static_cast<TBKRec*>(sectors->At(0))->BKName.isEmpty());
        const auto basic = FetchSurveyBasic(t);
        ASSERT_EQ(basic.size(), 19);
        EXPECT_TRUE(basic[0].Text.contains(QStringLiteral("季度"))) << basic[0].Text.toStdString();
        const auto events = FetchSurveyEvents(t);
        ASSERT_TRUE(events);
        EXPECT_GE(events->size(), 5);
        EXPECT_EQ(events->at(0).NoticeDate.size(), 10);
        for (int timeType : {0, 1, 2}) {
            const auto revenue = FetchSurveyIncome(t, timeType, 0, QStringLiteral("test"));
            ASSERT_TRUE(revenue);
            // Time type 1 yields at least 4 columns, and the other types at least 16.
            EXPECT_GE(revenue->size(), timeType == 1 ? 4 : 16);
            for (const TMapCol& c : *revenue)
                EXPECT_GT(c.Amt, 0);
        }
        const auto owner = FetchLXOwnerBK(QLatin1String(id));
        ASSERT_TRUE(owner);
        // The related-stocks window's sector list must have as many rows as the survey's list for
        // the same security.
        EXPECT_EQ(owner->Count(), sectors->Count());
        const auto related = FetchLXRelated(QLatin1String(id));
        ASSERT_TRUE(related);
        EXPECT_LE(related->size(), 10);
        // The first related stock is never the security that was asked about.
        EXPECT_NE(related->at(0).StockID, QLatin1String(id));
    }
}

// A fetch that fails is skipped, so at least one of the replies that did arrive must contain a
// negative profit.
TEST_F(SurveyFeeds, SomeSecuritiesReportLosses) {
    int withLoss = 0;
    const char* ids[] = {"sh600000", "sh600036", "sh601318", "sz000001", "sz000002",
                         "sh600519", "sz300750", "sh601857", "sz000858", "sh600104"};
    for (const char* id : ids) {
        const auto profit =
            FetchSurveyIncome(SurveyTargetOf(QLatin1String(id)), 2, 1, QStringLiteral("test"));
        if (!profit)
            continue;
        bool loss = false;
        for (const TMapCol& c : *profit)
            loss = loss || c.Amt < 0;
        withLoss += loss;
    }
    EXPECT_GE(withLoss, 1);
}

TEST_F(SurveyFeeds, UnknownSecurityGetsTheEmptyForms) {
    const TSurveyTarget t = SurveyTargetOf(QStringLiteral("sh609999"));
    // An unknown security still gets a title, the generic heading because the name is empty, while
    // every other area gives nothing.
    const auto title = FetchSurveyTitle(t, QString());
    ASSERT_TRUE(title);
    EXPECT_EQ(*title, QStringLiteral("一句话认识此股\r\n 缺少相关信息!"));
    EXPECT_FALSE(FetchSurveyLabels(t));
    EXPECT_FALSE(FetchSurveyBKList(t));
    EXPECT_TRUE(FetchSurveyBasic(t).isEmpty());
    EXPECT_FALSE(FetchSurveyEvents(t));
    // Income gives an empty list rather than no value; the dereference would fail otherwise.
    EXPECT_TRUE(FetchSurveyIncome(t, 0, 0, QStringLiteral("test"))->isEmpty());
    EXPECT_FALSE(FetchLXRelated(QStringLiteral("sh609999")));
}

TEST(SurveyFetchFailures, NoServerGivesNoArea) {
    // The timeouts are capped at two seconds so that each failing fetch ends quickly. The base is
    // not restored, and SurveyFeeds sets it again in its own SetUp.
    SetFetchTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
    SetSimulatedBase(QStringLiteral("http://127.0.0.1:9"));
    const TSurveyTarget t = SurveyTargetOf(QStringLiteral("sh600000"));
    EXPECT_FALSE(FetchSurveyTitle(t, QString()));
    EXPECT_FALSE(FetchSurveyBKList(t));
    EXPECT_TRUE(FetchSurveyBasic(t).isEmpty());
    EXPECT_FALSE(FetchSurveyIncome(t, 2, 0, QStringLiteral("test")));
    EXPECT_FALSE(FetchLXOwnerBK(QStringLiteral("sh600000")));
}

} // namespace
