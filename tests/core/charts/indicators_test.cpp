#include "core/charts/DayData.h"
#include "core/charts/SeriesLoad.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {
struct Ohlc {
    double h, l, c;
};

// Bars given oldest first, stored newest first as the list keeps them.
TDayDataList ListOldestFirst(const std::vector<Ohlc>& bars) {
    TDayDataList list;
    for (const Ohlc& b : bars) {
        TDayData d;
        d.o = b.c;
        d.h = b.h;
        d.l = b.l;
        d.c = b.c;
        list.Insert(0, d);
    }
    return list;
}

const TDayData& FromOldest(const TDayDataList& list, int n) { // n = 1 for the oldest
    return list[list.Count() - n];
}
} // namespace

TEST(Indicators, KdjIsZeroForTheFirstEightBarsAndStartsFromZeroAtTheNinth) {
    // H9 = 14 (bar 3), L9 = 8 (bar 6); bar 9 closes at 12.5: RSV = 4.5 / 6 * 100 = 75.
    // Bar 10 drops bar 1 (h 11, l 9): H9 = 14, L9 = 8 still; close 9.5: RSV = 25.
    const TDayDataList base = ListOldestFirst({{11, 9, 10},
                                               {12, 10, 11},
                                               {14, 11, 13},
                                               {13, 10, 12},
                                               {12, 9, 9.5},
                                               {10, 8, 9},
                                               {11, 9, 10},
                                               {12, 10, 11},
                                               {13, 11, 12.5},
                                               {12, 9, 9.5}});
    TDayDataList list = base;
    ASSERT_TRUE(list.UpdateKDJ());
    for (int n = 1; n <= 8; ++n) {
        const TDayData& b = FromOldest(list, n);
        EXPECT_EQ(b.RSV, 0) << n;
        EXPECT_EQ(b.KDJ_K, 0) << n;
        EXPECT_EQ(b.KDJ_D, 0) << n;
        EXPECT_EQ(b.KDJ_J, 0) << n;
    }
    const TDayData& b9 = FromOldest(list, 9);
    EXPECT_DOUBLE_EQ(b9.RSV, 75);
    EXPECT_DOUBLE_EQ(b9.KDJ_K, 25);
    EXPECT_DOUBLE_EQ(b9.KDJ_D, 75.0 / 9);
    EXPECT_DOUBLE_EQ(b9.KDJ_J, 75 - 2 * 75.0 / 9);
    const TDayData& b10 = FromOldest(list, 10);
    EXPECT_DOUBLE_EQ(b10.RSV, 25);
    EXPECT_DOUBLE_EQ(b10.KDJ_K, 25 * 2.0 / 3 + 25.0 / 3);
    EXPECT_DOUBLE_EQ(b10.KDJ_D, 75.0 / 9 * 2 / 3 + b10.KDJ_K / 3);

    // With eight bars every value stays 0.
    TDayDataList eight = ListOldestFirst({{11, 9, 10},
                                          {12, 10, 11},
                                          {14, 11, 13},
                                          {13, 10, 12},
                                          {12, 9, 9.5},
                                          {10, 8, 9},
                                          {11, 9, 10},
                                          {12, 10, 11}});
    ASSERT_TRUE(eight.UpdateKDJ());
    for (const TDayData& b : eight.Items())
        EXPECT_EQ(b.KDJ_K + b.KDJ_D + b.KDJ_J + b.RSV, 0);
}

TEST(Indicators, MacdOfTheFirstBars) {
    TDayDataList list = ListOldestFirst({{10, 10, 10}, {13, 13, 13}});
    ASSERT_TRUE(list.UpdateMACD());
    const TDayData& oldest = FromOldest(list, 1);
    EXPECT_EQ(oldest.EMA12, 10);
    EXPECT_EQ(oldest.EMA26, 10);
    EXPECT_EQ(oldest.DIFF + oldest.DEA + oldest.BAR, 0);
    const TDayData& next = FromOldest(list, 2);
    EXPECT_DOUBLE_EQ(next.EMA12, 136.0 / 13);
    EXPECT_DOUBLE_EQ(next.EMA26, 276.0 / 27);
    EXPECT_NEAR(next.DIFF, 84.0 / 351, 1e-12);
    EXPECT_NEAR(next.DEA, 0.2 * 84.0 / 351, 1e-12);
    EXPECT_NEAR(next.BAR, 1.6 * 84.0 / 351, 1e-12);
}

TEST(Indicators, AveragesOnlyWhereTheWindowIsFull) {
    // Closes oldest first 1..6: the newest bar's MA5 is (6+5+4+3+2)/5 = 4, the
    // next one's (5+4+3+2+1)/5 = 3; older bars have no full 5-bar window.
    TDayDataList list = ListOldestFirst({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
    list.UpdateAvgPrices();
    EXPECT_DOUBLE_EQ(list[0].P5, 4);
    EXPECT_DOUBLE_EQ(list[1].P5, 3);
    for (int i = 2; i < list.Count(); ++i)
        EXPECT_EQ(list[i].P5, 0) << i;
    for (const TDayData& b : list.Items())
        EXPECT_EQ(b.P10, 0);
    // The one-bar form agrees.
    TDayDataList single = ListOldestFirst({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
    single.UpdateAvgPrice(1);
    EXPECT_DOUBLE_EQ(single[1].P5, 3);
    EXPECT_EQ(single[0].P5, 0);
}

TEST(Indicators, PreviousCloseIsTheNextOlderBarsClose) {
    TDayDataList list = ListOldestFirst({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    list.UpdateY();
    EXPECT_EQ(list[0].y, 2);
    EXPECT_EQ(list[1].y, 1);
    EXPECT_EQ(list[2].y, 0);
}

// The linear pass (running sums, monotonic deques) against the formulas
// written out per bar, on a long random series with ties in highs and lows.
TEST(Indicators, LinearPassEqualsTheFormulasBarByBar) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(-30, 30);
    std::vector<Ohlc> bars;
    double c = 20;
    for (int i = 0; i < 2000; ++i) {
        c = std::max(1.0, c + step(rng) / 100.0);
        const double h = std::round((c + (step(rng) + 30) / 100.0) * 10) / 10;
        const double l = std::round((c - (step(rng) + 30) / 100.0) * 10) / 10;
        bars.push_back({std::max(h, c), std::min(l, c), c});
    }
    TDayDataList list = ListOldestFirst(bars);
    ASSERT_TRUE(UpdateIndicators(list));
    const int n = list.Count();
    const auto close = [&](double expected, double actual) {
        return std::abs(expected - actual) <= 1e-9 * std::max(1.0, std::abs(expected));
    };
    for (int i = 0; i < n; ++i) {
        const TDayData& b = list[i];
        const double avgs[5] = {b.P5, b.P10, b.P20, b.P30, b.P60};
        for (int k = 0; k < 5; ++k) {
            const int w = kAvgWindows[k];
            double sum = 0;
            for (int j = i; j < i + w && j < n; ++j)
                sum += list[j].c;
            ASSERT_TRUE(close(i + w - 1 < n ? sum / w : 0.0, avgs[k])) << i << " window " << w;
        }
        if (n - i >= 9) {
            double h9 = list[i].h, l9 = list[i].l;
            for (int j = i; j < i + 9; ++j) {
                h9 = std::max(h9, list[j].h);
                l9 = std::min(l9, list[j].l);
            }
            const double rsv = h9 == l9 ? 0 : (b.c - l9) / (h9 - l9) * 100;
            ASSERT_TRUE(close(rsv, b.RSV)) << i;
        }
    }
}

TEST(Indicators, AnEmptySeriesIsRefused) {
    TDayDataList list;
    EXPECT_FALSE(list.UpdateMACD());
    EXPECT_FALSE(list.UpdateKDJ());
    EXPECT_FALSE(UpdateIndicators(list));
}
