// The listings table of the simulated market, read with the program's own
// page reader.

#include "SimTestSupport.h"
#include "core/info/NewStock.h"

#include <gtest/gtest.h>

namespace {

// Pages are read until one parses to zero rows or kNewStockMaxPages is reached. The parser gets
// today and a cutoff three years back, and every item it returns must be a security the model can
// find by its lowercased id.
TEST(ListingsFeed, PagesOfRecentListingsTheQuoteServiceKnowsNewestFirst) {
    SimServerFixture sim;
    ASSERT_TRUE(sim.client);
    const QDate today = TestWallClock().date();
    const QString today8 = today.toString(QStringLiteral("yyyyMMdd"));
    const QString cutoff8 = today.addYears(-3).toString(QStringLiteral("yyyyMMdd"));
    QStringList dates;
    int rows = 0;
    int page = 1;
    for (; page <= kNewStockMaxPages; ++page) {
        const std::string body = sim.get("/cfidata.aspx?sortfd=&sortway=&curpage=" + std::to_string(page) +
                                         "&fr=content&ndk=A0A1934A1939A1946A1982&xztj=&mystock=");
        const TNewStockPage read = ParseNewStockPage(QString::fromStdString(body), today8, cutoff8, {});
        if (read.Rows == 0)
            break;
        EXPECT_LE(read.Rows, 50);
        rows += read.Rows;
        for (const TNewStockItem& item : read.Items) {
            EXPECT_NE(sim.server.model().find(item.Id.toLower()), nullptr) << item.Id.toStdString();
            dates << item.Date;
        }
    }
    // The loop stops at the first empty page, so page ≥ 4 means at least three pages held rows.
    // page < kNewStockMaxPages means the list ended before the cap.
    EXPECT_GE(page, 4) << "several pages";
    EXPECT_LT(page, kNewStockMaxPages);
    ASSERT_GT(dates.size(), 100);
    // Rows counts every row read, while dates holds only the returned items, so fewer items than
    // rows means some rows were dropped.
    EXPECT_LT(dates.size(), rows) << "some securities are not listed yet";
    QStringList sorted = dates;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(dates, sorted);
    EXPECT_LE(dates.first(), today8);
    // The oldest listing lies between two years and 22 months before today.
    EXPECT_GE(dates.last(), today.addYears(-2).toString(QStringLiteral("yyyyMMdd")));
    EXPECT_LE(dates.last(), today.addMonths(-22).toString(QStringLiteral("yyyyMMdd")));
}

} // namespace
