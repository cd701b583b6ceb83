// The simulated screening service: the matches of a condition are exactly
// the securities that satisfy it, paged as the reply says, and the
// screener page lists the sectors of the board service.

#include "SimTestSupport.h"
#include "core/screener/BKSelection.h"
#include "marketsim/ScreenFacts.h"
#include "marketsim/ScreenService.h"
#include "marketsim/SectorTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {
using namespace marketsim;

// Holds one model at the test clock and its snapshot, shared by both helpers and by every case in
// a test.
struct ScreenServiceTest : ::testing::Test {
    std::shared_ptr<const MarketModel> model = ModelAt(TestWallClock());
    MarketSnapshot snap = model->snapshot();

    // Asks for page 1 with 6000 rows per page so that every match arrives at once; a rejected
    // condition fails the test.
    QStringList All(const QString& condition) {
        ScreenPage page;
        EXPECT_TRUE(RunScreen(*model, snap, condition, 1, 6000, page)) << condition.toStdString();
        return page.results;
    }
    // Counts the A-shares that satisfy test directly from the model, without RunScreen, to give
    // the expected size.
    int Count(const std::function<bool(const SimSecurity&, const SimQuote&)>& test) {
        int n = 0;
        for (const SimSecurity& s : model->securities())
            if (s.kind == SecKind::AShare && test(s, snap.quote(s)))
                ++n;
        return n;
    }
};

TEST_F(ScreenServiceTest, MatchesAreExactlyTheSecuritiesThatSatisfyTheCondition) {
    const auto value = [](const SimSecurity& s, const SimQuote& q, const char* key) {
        return ScreenFactValue(s, q, QLatin1String(key));
    };
    const struct {
        const char* condition;
        std::function<bool(const SimSecurity&, const SimQuote&)> test;
    } cases[] = {
        {"[cz_gz01(4|0.3,5|1)][gf2]",
         [&](const SimSecurity& s, const SimQuote& q) {
             // Read together with its condition, op 4 is checked as >= and op 5 as <=, and gf2 as
             // an "sz" id.
             return value(s, q, "cz_gz01") >= 0.3 && value(s, q, "cz_gz01") <= 1 && s.id.startsWith("sz");
         }},
        {"[ylnl01(4|0.15)]",
         [&](const SimSecurity& s, const SimQuote& q) { return value(s, q, "ylnl01") >= 0.15; }},
        {"[gbzb01(5|10y)]",
         [&](const SimSecurity& s, const SimQuote& q) { return value(s, q, "gbzb01") <= 1e9; }},
        {"[hqzb05(1|3)][gf1]",
         [&](const SimSecurity& s, const SimQuote& q) {
             // Op 1 is checked as >, and gf1 as an "sh" id.
             return value(s, q, "hqzb05") > 3 && s.id.startsWith("sh");
         }},
        {"[gzzb01(1|0,2|20)][hqzb02]",
         [&](const SimSecurity& s, const SimQuote& q) {
             // Op 2 is checked as <, and hqzb02 as a price below book value.
             return value(s, q, "gzzb01") > 0 && value(s, q, "gzzb01") < 20 && q.price < s.bookValue;
         }},
        {"[gf5][jgcg01]",
         [&](const SimSecurity& s, const SimQuote& q) {
             return s.code.startsWith("30") && s.id.startsWith("sz") &&
                    ScreenFactFlag(s, q, QStringLiteral("jgcg01"));
         }},
    };
    for (const auto& c : cases) {
        const QStringList results = All(QLatin1String(c.condition));
        // The counts must be equal and non-empty, so no case can pass by matching nothing on both
        // sides.
        EXPECT_EQ(results.size(), Count(c.test)) << c.condition;
        EXPECT_FALSE(results.isEmpty()) << c.condition;
    }
}

TEST_F(ScreenServiceTest, PiecesFollowTheConditionWithoutAnnouncements) {
    const QStringList results = All(QStringLiteral("[ylnl01(4|0.1)][ggxg01][gbzb01(4|1y)][gfzs1]"));
    ASSERT_FALSE(results.isEmpty());
    for (const QString& r : results) {
        // Each result has six comma-separated pieces; pieces 3 to 5 carry the values of the first
        // three conditions in order.
        const QStringList pieces = r.split(QLatin1Char(','));
        ASSERT_EQ(pieces.size(), 6) << r.toStdString();
        EXPECT_GE(pieces[3].toDouble(), 0.1);
        EXPECT_GE(pieces[4].toDouble(), 1e8);
        EXPECT_EQ(pieces[5], QStringLiteral("是"));
    }
    EXPECT_LE(results.size(), 300);
}

TEST_F(ScreenServiceTest, SectorsIndexesAndPages) {
    const SectorTable table(*model);
    const SimSector& sector = table.sectors().front();
    // A dy condition on a sector code returns exactly that sector's members.
    const QStringList members = All(QStringLiteral("[dy(") + sector.code + QStringLiteral(")]"));
    EXPECT_EQ(members.size(), qsizetype(sector.members.size()));
    EXPECT_EQ(All(QStringLiteral("[gfzs3]")).size(), 50);
    EXPECT_EQ(All(QStringLiteral("[gfzs5][gf1]")).size(), 0);

    ScreenPage page;
    ASSERT_TRUE(RunScreen(*model, snap, QStringLiteral("[gf1]"), 2, 40, page));
    EXPECT_EQ(page.atPage, 2);
    // The page count is rounded up: an allCount of 85 gives (85 + 39) / 40 = 3.
    EXPECT_EQ(page.pageCount, (page.allCount + 39) / 40);
    // Page 2 at 40 rows per page is items 40 to 79 of the full list.
    EXPECT_EQ(page.results, All(QStringLiteral("[gf1]")).mid(40, 40));
    // Empty input, an unknown key, op 9, text outside brackets, an unclosed bracket, an amount
    // without a unit and an unknown sector are all rejected.
    for (const char* bad :
         {"", "[nokey(4|1)]", "[gz01(9|1)]", "x[gf1]", "[gf1", "[gbzb01(4|5)]", "[hy(BK9999)]"})
        EXPECT_FALSE(RunScreen(*model, snap, QLatin1String(bad), 1, 40, page)) << bad;
    // A rejected run leaves the page's results empty.
    EXPECT_TRUE(page.results.isEmpty());
}

TEST_F(ScreenServiceTest, ServerAnswersTheQueryAndThePage) {
    SimServerFixture sim;
    const std::string body =
        sim.get("/Stock/JS.aspx?type=xgq&sty=xgq&token=t&c=%5Bgf1%5D&p=1&jn=ab%3Bc&ps=5");
    // The ';' is dropped from the variable name, and substr(8) skips the eight characters of "var
    // abc=" so the rest parses as JSON.
    ASSERT_TRUE(body.rfind("var abc=", 0) == 0) << body.substr(0, 40);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(body.substr(8))).object();
    EXPECT_EQ(o.value(QStringLiteral("Results")).toArray().size(), 5);
    EXPECT_GT(o.value(QStringLiteral("AllCount")).toInt(), 5);
    const std::string page = sim.get("/xuangu/");
    TBKSelLst picker;
    // The screener page is parsed by the application's own picker; each entry that is not a tag
    // must match a sector by code and name, and the sector counts must agree.
    picker.LoadFromPage(QStringDecoder("GBK").decode(QByteArray::fromStdString(page)));
    const SectorTable table(sim.server.model());
    int sectors = 0;
    for (const TBKSel& e : picker.Items())
        if (!e.IsTag) {
            ++sectors;
            ASSERT_NE(table.find(e.BKCode), nullptr);
            EXPECT_EQ(table.find(e.BKCode)->name, e.BKName);
        }
    EXPECT_EQ(sectors, int(table.sectors().size()));
    // A notice page for a known code must contain that security's name.
    const std::string notices = sim.get("/notices/stock/600000.html");
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.find(sim.server.model().find(QStringLiteral("sh600000"))->name.toStdString()),
              std::string::npos);
    // A five-digit code, an unknown code and a non-numeric one each get an empty body.
    for (const char* bad :
         {"/notices/stock/60000.html", "/notices/stock/999999.html", "/notices/stock/x.html"})
        EXPECT_TRUE(sim.get(bad).empty()) << bad;
}
} // namespace
