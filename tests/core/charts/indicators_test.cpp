/*
 * Tests the indicator pass on bar lists: moving averages, previous close, KDJ, MACD, the band
 * (BOLL) and RSI. Short series are checked against hand-worked numbers and long random walks
 * against the definitions written out per bar. The helpers take bars oldest first and insert each
 * at index 0, so index 0 is the newest and FromOldest counts from the other end. UpdateIndicators
 * runs the whole pass, and it and each single update return false for an empty list.
 */
#include "core/charts/DayData.h"
#include "core/charts/SeriesLoad.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {
// Only high, low and close are given; the open is set equal to the close and the volume keeps its
// default.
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

// K and D start from 0, and each bar takes two thirds of the previous value plus one third of the
// new one. J is 3K - 2D, and bars before the ninth keep every value at 0.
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
    // K = 0 * 2/3 + 75/3 = 25 and D = 0 * 2/3 + 25/3 = 75/9. On bar 10, K = 25 * 2/3 + 25/3 = 25
    // again.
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

// The first bar seeds both EMAs with its close and leaves DIFF, DEA and BAR at 0.
TEST(Indicators, MacdOfTheFirstBars) {
    TDayDataList list = ListOldestFirst({{10, 10, 10}, {13, 13, 13}});
    ASSERT_TRUE(list.UpdateMACD());
    const TDayData& oldest = FromOldest(list, 1);
    EXPECT_EQ(oldest.EMA12, 10);
    EXPECT_EQ(oldest.EMA26, 10);
    EXPECT_EQ(oldest.DIFF + oldest.DEA + oldest.BAR, 0);
    const TDayData& next = FromOldest(list, 2);
    // EMA12 = (2 * 13 + 11 * 10) / 13 = 136/13 and EMA26 = (2 * 13 + 25 * 10) / 27 = 276/27. Their
    // difference is (3672 - 3588) / 351 = 84/351.
    EXPECT_DOUBLE_EQ(next.EMA12, 136.0 / 13);
    EXPECT_DOUBLE_EQ(next.EMA26, 276.0 / 27);
    EXPECT_NEAR(next.DIFF, 84.0 / 351, 1e-12);
    // DEA starts from 0 and takes 0.2 of DIFF. BAR = 2 * (DIFF - DEA) = 1.6 * DIFF.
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
    // UpdateAvgPrice fills only the bar at the given index; index 0 keeps its 0.
    single.UpdateAvgPrice(1);
    EXPECT_DOUBLE_EQ(single[1].P5, 3);
    EXPECT_EQ(single[0].P5, 0);
}

TEST(Indicators, PreviousCloseIsTheNextOlderBarsClose) {
    TDayDataList list = ListOldestFirst({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    list.UpdateY();
    EXPECT_EQ(list[0].y, 2);
    EXPECT_EQ(list[1].y, 1);
    // The oldest bar has no older close, so its y is 0.
    EXPECT_EQ(list[2].y, 0);
}

// The linear pass (running sums, monotonic deques) against the formulas
// written out per bar, on a long random series with ties in highs and lows.
TEST(Indicators, LinearPassEqualsTheFormulasBarByBar) {
    // A fixed seed makes the random series the same on every run. Highs and lows are rounded to
    // 0.1, so ties in the nine-bar extremes are common.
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
        // The tolerance is relative for values above 1 and absolute below.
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
            // A bar whose window runs past the oldest bar expects an average of 0.
            ASSERT_TRUE(close(i + w - 1 < n ? sum / w : 0.0, avgs[k])) << i << " window " << w;
        }
        if (n - i >= 9) {
            double h9 = list[i].h, l9 = list[i].l;
            for (int j = i; j < i + 9; ++j) {
                h9 = std::max(h9, list[j].h);
                l9 = std::min(l9, list[j].l);
            }
            // When the nine highs and lows are all equal, RSV is expected to be 0 rather than a
            // division by zero.
            const double rsv = h9 == l9 ? 0 : (b.c - l9) / (h9 - l9) * 100;
            ASSERT_TRUE(close(rsv, b.RSV)) << i;
        }
    }
}

TEST(Indicators, AnEmptySeriesIsRefused) {
    TDayDataList list;
    EXPECT_FALSE(list.UpdateMACD());
    EXPECT_FALSE(list.UpdateKDJ());
    EXPECT_FALSE(list.UpdateBOLL());
    EXPECT_FALSE(list.UpdateRSI());
    EXPECT_FALSE(UpdateIndicators(list));
}

namespace {
// Each close is also the bar's high and low.
TDayDataList ClosesOldestFirst(const std::vector<double>& closes) {
    std::vector<Ohlc> bars;
    for (double c : closes)
        bars.push_back({c, c, c});
    return ListOldestFirst(bars);
}

// The band written out for bar i: the mean and the population deviation of
// its 20 closes.
void BandByDefinition(const TDayDataList& list, int i, double& mid, double& up, double& dn) {
    double sum = 0;
    for (int j = i; j < i + 20; ++j)
        sum += list[j].c;
    mid = sum / 20;
    double squares = 0;
    for (int j = i; j < i + 20; ++j)
        squares += (list[j].c - mid) * (list[j].c - mid);
    // Divides by 20, not 19: the population deviation.
    const double sd = std::sqrt(squares / 20);
    up = mid + 2 * sd;
    dn = mid - 2 * sd;
}
} // namespace

// A band needs 20 closes ending at the bar, so 25 flat closes give 25 - 19 = 6 banded bars.
TEST(Indicators, BandOnlyFromTheTwentiethCloseAndFlatClosesCollapseIt) {
    struct Case {
        const char* name;
        std::vector<double> closes; // oldest first
        int banded;                 // newest bars that have a band
    };
    std::vector<double> rising;
    for (int i = 1; i <= 21; ++i)
        rising.push_back(i);
    const Case cases[] = {
        {"19 closes", std::vector<double>(rising.begin(), rising.begin() + 19), 0},
        {"20 closes", std::vector<double>(rising.begin(), rising.begin() + 20), 1},
        {"21 closes", rising, 2},
        {"flat", std::vector<double>(25, 2718.37), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDayDataList list = ClosesOldestFirst(c.closes);
        ASSERT_TRUE(UpdateIndicators(list));
        for (int i = 0; i < list.Count(); ++i) {
            const TDayData& b = list[i];
            const bool banded = i < c.banded;
            EXPECT_EQ(std::isnan(b.BOLL_MID), !banded) << i;
            EXPECT_EQ(std::isnan(b.BOLL_UP), !banded) << i;
            EXPECT_EQ(std::isnan(b.BOLL_DN), !banded) << i;
            if (banded) {
                EXPECT_EQ(b.BOLL_MID, b.P20) << i;
            }
        }
    }
    // Closes 1..20: mean 10.5, population variance (20^2 - 1) / 12 = 33.25.
    TDayDataList twenty = ClosesOldestFirst(std::vector<double>(rising.begin(), rising.begin() + 20));
    ASSERT_TRUE(UpdateIndicators(twenty));
    EXPECT_DOUBLE_EQ(twenty[0].BOLL_MID, 10.5);
    EXPECT_NEAR(twenty[0].BOLL_UP, 10.5 + 2 * std::sqrt(33.25), 1e-12);
    EXPECT_NEAR(twenty[0].BOLL_DN, 10.5 - 2 * std::sqrt(33.25), 1e-12);
    TDayDataList flat = ClosesOldestFirst(std::vector<double>(25, 2718.37));
    ASSERT_TRUE(UpdateIndicators(flat));
    // The flat width is checked near 0 rather than equal to it, leaving room for rounding in the
    // deviation.
    EXPECT_NEAR(flat[0].BOLL_UP - flat[0].BOLL_DN, 0, 1e-9);
}

TEST(Indicators, RsiSeedsOnTheSecondBarAndIsMissingWhileNothingMoved) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> closes; // oldest first
        std::vector<double> rsi6;   // oldest first; NaN where missing
        std::vector<double> rsi12;
    };
    const Case cases[] = {
        // Bar 2: U = D = 1, so every RSI is 100. Bar 3 falls 0.5:
        // RSI6 = (5/6) / (5.5/6) and RSI12 = (11/12) / (11.5/12).
        {"moves from the start", {10, 11, 10.5}, {nan, 100, 500.0 / 5.5}, {nan, 100, 1100.0 / 11.5}},
        // AD stays 0 until the first move; a first move up gives 100.
        // Bar 5 falls 1: RSI6 = (5/6 / 6) / (11/6 / 6), RSI12 = (11/12 / 12) / (23/12 / 12).
        {"flat start",
         {10, 10, 10, 11, 10},
         {nan, nan, nan, 100, 500.0 / 11},
         {nan, nan, nan, 100, 1100.0 / 23}},
        {"only falls", {10, 9, 8}, {nan, 0, 0}, {nan, 0, 0}},
        {"one bar", {10}, {nan}, {nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDayDataList list = ClosesOldestFirst(c.closes);
        ASSERT_TRUE(UpdateIndicators(list));
        for (int n = 1; n <= list.Count(); ++n) {
            const TDayData& b = FromOldest(list, n);
            const double want[2] = {c.rsi6[size_t(n - 1)], c.rsi12[size_t(n - 1)]};
            const double got[2] = {b.RSI6, b.RSI12};
            for (int k = 0; k < 2; ++k) {
                if (std::isnan(want[k])) {
                    EXPECT_TRUE(std::isnan(got[k])) << "bar " << n << " line " << k << ": " << got[k];
                } else {
                    EXPECT_NEAR(got[k], want[k], 1e-9) << "bar " << n << " line " << k;
                }
            }
            // RSI24 is expected to be missing on exactly the bars where RSI6 is.
            EXPECT_EQ(std::isnan(b.RSI24), std::isnan(want[0])) << n;
        }
    }
}

// The band and the RSI of a long random walk at price levels where a running
// sum of squares would lose the band's digits, with a flat stretch after the
// swings, against the definitions written out per bar.
TEST(Indicators, BandAndRsiEqualTheirDefinitionsBarByBar) {
    // Prices near 3000 with 30 equal closes at the end test the band's precision and a flat
    // stretch in one series.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> step(-300, 300);
    std::vector<double> closes;
    double c = 3000;
    for (int i = 0; i < 5000; ++i) {
        c = std::max(1.0, c + step(rng) / 100.0);
        closes.push_back(c);
    }
    closes.insert(closes.end(), 30, c);
    TDayDataList list = ClosesOldestFirst(closes);
    ASSERT_TRUE(UpdateIndicators(list));
    const int n = list.Count();
    for (int i = 0; i + 20 <= n; ++i) {
        double mid, up, dn;
        BandByDefinition(list, i, mid, up, dn);
        // The mid tolerance scales with the price, while the bands use a fixed 1e-6.
        ASSERT_NEAR(list[i].BOLL_MID, mid, 1e-9 * mid) << i;
        ASSERT_NEAR(list[i].BOLL_UP, up, 1e-6) << i;
        ASSERT_NEAR(list[i].BOLL_DN, dn, 1e-6) << i;
    }
    EXPECT_NEAR(list[0].BOLL_UP, list[0].BOLL_DN, 1e-6) << "the flat stretch leaves no width";
    for (int k = 0; k < 3; ++k) {
        const int w = kRsiWindows[k];
        double au = 0, ad = 0;
        // Walks from the oldest change toward the newest. Each average is seeded with the first
        // change, then smoothed as (new + (w - 1) * old) / w.
        for (int i = n - 2; i >= 0; --i) {
            const double change = list[i].c - list[i + 1].c;
            const double u = change > 0 ? change : 0;
            // The down term takes every move's size, rises included, so RSI is the up average over
            // the average of all moves, times 100.
            const double d = std::abs(change);
            au = i == n - 2 ? u : (u + (w - 1) * au) / w;
            ad = i == n - 2 ? d : (d + (w - 1) * ad) / w;
            const double got = k == 0 ? list[i].RSI6 : k == 1 ? list[i].RSI12 : list[i].RSI24;
            // With no move yet in the smoothed average, RSI is expected to be missing (NaN).
            if (ad == 0) {
                ASSERT_TRUE(std::isnan(got)) << i << " window " << w;
            } else {
                ASSERT_NEAR(got, au / ad * 100, 1e-9) << i << " window " << w;
            }
        }
    }
}
