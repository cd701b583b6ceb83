/*
 * Tests how a bar list maps its visible range onto pixel rectangles: range clipping, bar width,
 * the right-to-left column layout, hit testing, and the scaling of the price pane and the lower
 * pane. Bars builds lists with rising dates, the newest at index 0. Tests call SetDayRangeChange
 * before CalAllItem, which fills each bar's points and rectangles; GetDayData then hit-tests
 * those.
 */
#include "core/charts/DayData.h"
#include "core/charts/SeriesLoad.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {
// Each bar is inserted at index 0, so the last one built is the newest. Its close is c + 0.01 per
// step and its volume v + 1 per step, so the newest bar has the largest of both.
TDayDataList Bars(int count, double o = 10, double h = 11, double l = 9, double c = 10.5, qint64 v = 100) {
    TDayDataList list;
    for (int i = 0; i < count; ++i) {
        TDayData b;
        b.d = QString::number(20240101 + i);
        b.o = o;
        b.h = h;
        b.l = l;
        b.c = c + i * 0.01;
        b.v = v + i;
        list.Insert(0, b);
    }
    return list;
}
} // namespace

TEST(VisibleRange, ClippedToTheList) {
    struct Case {
        int count, start, end;
        int wantStart, wantEnd, wantActEnd;
    };
    const Case cases[] = {
        {30, 50, 40, 29, 40, 29}, // start past the list; end beyond it is kept, the actual end clipped
        {30, 5, 3, 3, 3, 3},      // end before start: start follows the end
        {30, -4, -1, 0, 0, 0},    // negatives become 0
        {100, 10, 60, 10, 60, 60},
    };
    for (const Case& c : cases) {
        TDayDataList list = Bars(c.count);
        list.SetDayRangeChange(c.start, c.end);
        EXPECT_EQ(list.StartDay(), c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(list.EndDayEx(), c.wantEnd) << c.start << "," << c.end;
        EXPECT_EQ(list.ActEndDay(), c.wantActEnd) << c.start << "," << c.end;
    }
}

// 10 bars in 700 pixels would be 70 wide, but the width is capped at 52. The range then widens to
// fill the pane: (700 - 2) / 52 rounds down to 13 columns, indices 5 to 17.
TEST(CalAllItem, ABarIsNeverWiderThan52Pixels) {
    TDayDataList list = Bars(100);
    list.SetDayRangeChange(5, 14); // 10 bars in a 700-pixel pane
    list.CalAllItem(TIntRect::FromXYWH(0, 0, 700, 300), TIntRect::FromXYWH(0, 300, 700, 100),
                    QStringLiteral("Vol"));
    EXPECT_EQ(list.OneDayWide(), 52);
    EXPECT_EQ(list.StartDay(), 5);
    EXPECT_EQ(list.EndDayEx(), 5 + 12);
}

// Only the middle bar is flat; the other two give the price range 8 to 12 and a volume of 50.
TEST(CalAllItem, FlatBarsStillGetOnePixel) {
    // A bar whose high equals its low and open equals close, with no volume.
    TDayDataList list = Bars(3, 10, 12, 8, 10, 50);
    TDayData& flat = list[1];
    flat.o = flat.c = flat.h = flat.l = 10;
    flat.v = 0;
    list.SetDayRangeChange(0, 2);
    list.CalAllItem(TIntRect::FromXYWH(0, 0, 300, 200), TIntRect::FromXYWH(0, 200, 300, 100),
                    QStringLiteral("Vol"));
    EXPECT_EQ(flat.PtL.y() - flat.Pth.y(), 1);
    EXPECT_EQ(flat.RecOC.Bottom - flat.RecOC.Top, 1);
    EXPECT_EQ(flat.RecV.Bottom - flat.RecV.Top, 1);
    // The empty volume bar rests on the lower pane's bottom edge at 300.
    EXPECT_EQ(flat.RecV.Bottom, 300);
}

// Column width is 40 and the half-body gap g is 13. Column i starts at x0 = Right - (i + 1) * 40 -
// 1. Its body runs from x0 + 13 to x0 + 40, with the centre line at x0 + 26, so index 0 sits
// rightmost.
TEST(CalAllItem, ColumnsRunRightToLeftFromTheNewestBar) {
    TDayDataList list = Bars(5);
    list.SetDayRangeChange(0, 4);
    const TIntRect pane = TIntRect::FromXYWH(10, 0, 202, 100);
    list.CalAllItem(pane, TIntRect::FromXYWH(10, 100, 202, 50), QStringLiteral("Vol"));
    ASSERT_EQ(list.OneDayWide(), 40); // (202 - 2) / 5
    const int g = HalfBodyWidth(40);
    EXPECT_EQ(g, 13);
    for (int i = 0; i < 5; ++i) {
        const int x0 = pane.Right - (i + 1) * 40 - 1;
        EXPECT_EQ(list[i].RecOC.Left, x0 + g) << i;
        EXPECT_EQ(list[i].Pth.x(), x0 + 2 * g) << i;
        EXPECT_EQ(list[i].RecOC.Right, x0 + 3 * g + 1) << i;
    }
    // The point of a column finds its bar; a point between columns finds none.
    EXPECT_EQ(list.GetDayData(list[2].Pth.x(), 50, false), 2);
    EXPECT_EQ(list.GetDayData(list[2].RecOC.Right + 1, 50, false), -1);
}

// The hit column spans from the price pane's top to the bottom of the lowest pane shown, with the
// bottom edge excluded. With the volume pane that is y 0 to 149; with no lower pane it is y 0 to
// 99; above the top gives -1.
TEST(GetDayData, ColumnRunsFromThePriceTopToTheLowestPaneShown) {
    const TIntRect pane = TIntRect::FromXYWH(10, 0, 202, 100);
    const struct {
        const char* lower;
        TIntRect rect;
        int y;
        int bar;
    } cases[] = {
        {"volume pane", TIntRect::FromXYWH(10, 100, 202, 50), 140, 2},
        {"volume pane", TIntRect::FromXYWH(10, 100, 202, 50), 150, -1},
        // Switched off, the lower pane is an empty rectangle at the origin.
        {"none", TIntRect{}, 50, 2},
        {"none", TIntRect{}, 99, 2},
        {"none", TIntRect{}, 100, -1},
        {"none", TIntRect{}, -1, -1},
    };
    for (const auto& c : cases) {
        TDayDataList list = Bars(5);
        list.SetDayRangeChange(0, 4);
        list.CalAllItem(pane, c.rect, QStringLiteral("Vol"));
        EXPECT_EQ(list.GetDayData(list[2].Pth.x(), c.y, false), c.bar) << c.lower << " y " << c.y;
    }
}

// With every price and volume equal there is no range. The ratios stay 0, each body sits on the
// price pane's bottom (200 to 201), and the KDJ line lies on the lower pane's bottom at 300.
TEST(CalAllItem, FlatSeriesAndSingleBarScaleWithoutDividingByZero) {
    for (int count : {1, 4}) {
        TDayDataList list = Bars(count, 10, 10, 10, 10, 100);
        for (TDayData& b : list.Items()) {
            b.c = 10;
            b.v = 100;
        }
        ASSERT_TRUE(UpdateIndicators(list));
        list.SetDayRangeChange(0, count - 1);
        for (const char* type : {"Vol", "Macd", "Kdj"}) {
            list.CalAllItem(TIntRect::FromXYWH(0, 0, 400, 200), TIntRect::FromXYWH(0, 200, 400, 100),
                            QLatin1String(type));
            EXPECT_EQ(list.HRatio, 0) << type;
            EXPECT_EQ(list.VRatio, 0) << type;
            for (const TDayData& b : list.Items()) {
                EXPECT_EQ(b.RecOC.Top, 200) << type; // the lowest price sits on the pane bottom
                EXPECT_EQ(b.RecOC.Bottom, 201) << type;
                if (QLatin1String(type) == QLatin1String("Kdj")) {
                    EXPECT_EQ(b.PKDJ_K.y(), 300);
                }
            }
        }
    }
}

TEST(CalAllItem, MacdLinesScaleByTheirOwnExtremes) {
    TDayDataList list = Bars(40);
    for (int i = 0; i < list.Count(); ++i)
        list[i].c = 10 + (i % 7) - 3;
    ASSERT_TRUE(UpdateIndicators(list));
    list.SetDayRangeChange(0, 39);
    list.CalAllItem(TIntRect::FromXYWH(0, 0, 802, 200), TIntRect::FromXYWH(0, 200, 802, 100),
                    QStringLiteral("Macd"));
    const TMacdExtremes m = list.GetMACDHighest();
    ASSERT_GT(m.m1, 0);
    int touching = 0;
    for (int i = 0; i <= list.ActEndDay(); ++i) {
        const int y = list[i].PDiff.y();
        EXPECT_GE(y, 200);
        EXPECT_LE(y, 300);
        touching += (y == 200 || y == 300);
    }
    EXPECT_GE(touching, 1); // the largest |DIFF| reaches the pane edge
    // MacdH is the largest of the three extremes GetMACDHighest returns.
    EXPECT_EQ(list.MacdH, std::max({m.m1, m.m2, m.m3}));
}

TEST(CalAllItem, RsiOnAHundredPointScaleAndTheBandOnThePriceScale) {
    const TIntRect lower = TIntRect::FromXYWH(0, 200, 802, 100);
    // RsiPaneY maps 0 to 100 linearly from the lower pane's bottom (300) to its top (200), so an
    // RSI of 20 lands at 280.
    const std::pair<double, int> levels[] = {{0, 300}, {20, 280}, {50, 250}, {80, 220}, {100, 200}};
    for (const auto& [rsi, y] : levels)
        EXPECT_EQ(RsiPaneY(lower, rsi), y) << rsi;

    TDayDataList list = Bars(40);
    for (int i = 0; i < list.Count(); ++i)
        list[i].c = 10 + (i % 7) * 0.5 - (i % 3);
    ASSERT_TRUE(UpdateIndicators(list));
    list.SetDayRangeChange(0, 39);
    list.CalAllItem(TIntRect::FromXYWH(0, 0, 802, 200), lower, QStringLiteral("Rsi"));
    int banded = 0;
    for (int i = 0; i <= list.ActEndDay(); ++i) {
        const TDayData& b = list[i];
        if (std::isfinite(b.RSI12)) {
            EXPECT_EQ(b.PRSI12.y(), RsiPaneY(lower, b.RSI12)) << i;
        }
        if (std::isnan(b.BOLL_MID))
            continue;
        ++banded;
        // BOLL_MID equals P20, so its point is the same as the 20-bar average's point.
        EXPECT_EQ(b.PBOLL_MID, b.Pt20) << i;
        EXPECT_LE(b.PBOLL_UP.y(), b.PBOLL_MID.y()) << i;
        EXPECT_GE(b.PBOLL_DN.y(), b.PBOLL_MID.y()) << i;
        EXPECT_EQ(b.PBOLL_UP.x(), b.Pth.x()) << i;
    }
    // 40 bars and a 20-close window leave 40 - 19 = 21 banded bars.
    EXPECT_EQ(banded, 21);
}

// The half-body width goes in steps rather than by one ratio: 52 and 60 both give 17, 51.9 gives
// 16, 21 and 17 both give 6, and widths under 4 give 0.
TEST(HalfBodyWidth, StepsOfTheTable) {
    const std::pair<double, int> cases[] = {{60, 17},  {52, 17}, {51.9, 16}, {22, 7},  {21, 6}, {17, 6},
                                            {16.5, 5}, {13, 4},  {4, 1},     {3.9, 0}, {0, 0}};
    for (const auto& [w, g] : cases)
        EXPECT_EQ(HalfBodyWidth(w), g) << w;
}
