// The holding as a whole: which records count, their figures and totals, and
// the profit since bought equal to the grid's P_LAmt of the same record.
#include "core/quote/Portfolio.h"
#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// One security as the fixture builds it, with whether the portfolio should list it and the figures
// expected then. First row: 1000 shares at 22 are worth 22000, and against a close of 21.5 the day
// made (22 - 21.5) × 1000 = 500.
struct THoldingCase {
    const char* id;
    const char* buyPrice;
    const char* selPrice;
    const char* qty;
    const char* current;
    const char* prevClose;
    bool held;
    double price, marketValue, dayProfit;
};

// Held rows must come out of PortfolioOf in this order, because the test pairs them by position.
// Second row: (10.50 - 10.60) × 1000 = -100. Quantities "-" and "0" leave a security out, and the
// expectations also leave out hk00700 despite its 100 shares.
const THoldingCase kCases[] = {
    {"sz000001", "20", "-", "1000", "22", "21.5", true, 22, 22000, 500},
    {"SH600000", "10", "", "1000", "10.50", "10.60", true, 10.5, 10500, -100},
    // No trade today: worth yesterday's close, nothing made.
    {"sh601398", "5.2", "-", "200", "-", "5.00", true, 5, 1000, 0},
    {"sh600036", "30", "-", "-", "31", "30", false, 0, 0, 0},
    {"sz000002", "30", "-", "0", "31", "30", false, 0, 0, 0},
    {"hk00700", "300", "-", "100", "310", "305", false, 0, 0, 0},
};

class PortfolioTest : public ::testing::Test {
protected:
    // Each case becomes a record whose cost record is handed to SetStockID directly, so
    // StockInfo.ini is never read. UpdateCost runs last so the profit text uses the prices just
    // set.
    PortfolioTest() {
        for (const THoldingCase& c : kCases) {
            TStoredRecord stored;
            stored.Cost = {QLatin1String(c.buyPrice), QLatin1String(c.selPrice), QLatin1String(c.qty), {}};
            TStockRec* rec = List.FindOrAdd(QLatin1String(c.id));
            rec->SetStockID(QLatin1String(c.id), stored);
            rec->CurrentPrice = QLatin1String(c.current);
            rec->YesterdayLastPrice = QLatin1String(c.prevClose);
            rec->StockName = QStringLiteral("名") + QLatin1String(c.id);
            // What a decode does for the grid.
            rec->UpdateCost();
        }
    }
    ScopedDataDir Dir;
    ScopedSettings Saved;
    TStockList List;
};

TEST_F(PortfolioTest, HeldSharesWithTheirFiguresAndTheGridsProfit) {
    const TPortfolio p = PortfolioOf(List);
    double value = 0, day = 0, profit = 0;
    size_t row = 0;
    for (const THoldingCase& c : kCases) {
        SCOPED_TRACE(c.id);
        if (!c.held)
            continue;
        // Asserting first stops the test before it indexes past the rows when a held security is
        // missing.
        ASSERT_LT(row, p.Rows.size());
        const THolding& h = p.Rows[row++];
        EXPECT_EQ(h.StockID, QLatin1String(c.id));
        EXPECT_EQ(h.StockName, QStringLiteral("名") + QLatin1String(c.id));
        EXPECT_EQ(h.Qty, QString::fromLatin1(c.qty).toInt());
        EXPECT_DOUBLE_EQ(h.Price, c.price);
        EXPECT_DOUBLE_EQ(h.MarketValue, c.marketValue);
        EXPECT_NEAR(h.DayProfit, c.dayProfit, 1e-9);
        const TStockRec* rec = List.FindByStockID(QLatin1String(c.id));
        // The portfolio's number and the grid's text must come from the same figures, so
        // two-decimal formatting of one must equal the other.
        EXPECT_EQ(FormatPrice(2, h.P_LAmt), rec->P_LAmt) << "the grid's 盈亏 column";
        value += h.MarketValue;
        day += h.DayProfit;
        profit += h.P_LAmt;
    }
    // Equal counts show that no row was made for a security marked not held.
    EXPECT_EQ(p.Rows.size(), row);
    EXPECT_DOUBLE_EQ(p.MarketValue, value);
    EXPECT_DOUBLE_EQ(p.DayProfit, day);
    EXPECT_DOUBLE_EQ(p.P_LAmt, profit);
    // Buying 1000 at 20 and valuing them at 22 gives 2000 before fees; the fees bring it down to
    // 1987.39.
    EXPECT_NEAR(p.Rows[0].P_LAmt, 1987.39, 1e-9) << "fees as the cost record's worked example counts them";
}

TEST_F(PortfolioTest, TheRatesOfTheSettingsReachBothTheGridAndTheTotal) {
    // Only the settings change here, so UpdateCost must run again before the grid text follows the
    // new rate. HoldingOf has to read the same rate, and the higher fee pushes the profit below
    // 1987.39.
    Saved.Change([](TSettings& s) { s.Commission = 0.003; });
    TStockRec* rec = List.FindByStockID(QStringLiteral("sz000001"));
    rec->UpdateCost();
    THolding h;
    ASSERT_TRUE(HoldingOf(*rec, h));
    EXPECT_EQ(FormatPrice(2, h.P_LAmt), rec->P_LAmt);
    EXPECT_LT(h.P_LAmt, 1987.39);
}

TEST_F(PortfolioTest, EachSecurityOnceAndNothingWithoutAHolding) {
    const TStockRec* held = List.FindByStockID(QStringLiteral("sz000001"));
    const TStockRec* notHeld = List.FindByStockID(QStringLiteral("sh600036"));
    // The held record given twice yields a single row and 22000 in total; the null entry and the
    // record without shares add nothing.
    const TPortfolio twice = PortfolioOf(QList<const TStockRec*>{held, notHeld, held, nullptr});
    ASSERT_EQ(twice.Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(twice.MarketValue, 22000);
    const TPortfolio none = PortfolioOf(QList<const TStockRec*>{notHeld});
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.MarketValue + none.DayProfit + none.P_LAmt, 0);
}
} // namespace
