// The revenue/profit chart's geometry on small tables with losses and zeros.

#include "core/info/StockSurveyChart.h"

#include <gtest/gtest.h>

namespace {

// Builds one chart column from a year, the quarter's month-day text and an amount.
TMapCol Col(int year, const char* quarter, qint64 amt) {
    return {year, QLatin1String(quarter), amt};
}

// Image 647 x 110, label width 30, "年" 12 high: plot (40, 22, 597, 66).
constexpr int kW = 647, kH = 110, kL = 30, kY = 12;

// The tables cover all profits, a loss beside a zero, a single loss, all losses, and losses a
// hundred times apart, each in all three time types. A bar may reach one pixel past the plot's top
// or bottom, but it must stay inside the plot horizontally.
TEST(IncomeChart, EveryBarStaysInsideThePlotWhateverTheSigns) {
    const QList<QList<TMapCol>> tables = {
        {Col(2020, "06-30", 100), Col(2020, "03-31", 50), Col(2019, "12-31", 80)},
        {Col(2020, "06-30", 100), Col(2020, "03-31", -50), Col(2019, "12-31", 0)},
        {Col(2020, "06-30", -100)},
        {Col(2020, "06-30", -100), Col(2020, "03-31", -100)},
        {Col(2020, "06-30", -3), Col(2019, "06-30", -300)},
    };
    for (const auto& cols : tables) {
        for (int timeType : {0, 1, 2}) {
            const TIncomeMapLayout l = LayoutIncomeMap(cols, kW, kH, kL, kY, timeType);
            EXPECT_EQ(l.Plot, QRect(40, 22, 597, 66));
            EXPECT_GE(l.Baseline, l.Plot.top());
            EXPECT_LE(l.Baseline, l.Plot.top() + l.Plot.height());
            for (const TIncomeBar& bar : l.Bars) {
                EXPECT_GE(bar.Box.top(), l.Plot.top() - 1) << cols.size();
                EXPECT_LE(bar.Box.top() + bar.Box.height(), l.Plot.top() + l.Plot.height() + 1);
                EXPECT_GE(bar.Box.left(), l.Plot.left());
                EXPECT_LE(bar.Box.left() + bar.Box.width(), l.Plot.left() + l.Plot.width());
            }
        }
    }
}

// The loss of 50 is trunc(50 * 0.44) = 22 pixels tall and starts at 67, one below the baseline.
// The profit of 100 is 44 tall, so its top is 66 - 44 - 1 = 21, one pixel above the plot. The
// first test's one-pixel slack covers this.
TEST(IncomeChart, LossRaisesTheBaselineAndHangsBelowIt) {
    // range 150 over 66 pixels: baseline 22 + 66 - trunc(50 * 0.44) = 66.
    const QList<TMapCol> cols = {Col(2020, "06-30", 100), Col(2020, "03-31", -50)};
    const TIncomeMapLayout l = LayoutIncomeMap(cols, kW, kH, kL, kY, 0);
    EXPECT_EQ(l.Baseline, 66);
    ASSERT_EQ(l.Bars.size(), 2);
    // Walked from the last element: the loss of 03-31 first, in slot 1.
    const int cw = 597, bw = cw / 5;
    EXPECT_EQ(l.Bars[0].Box, QRect(40 + 2, 67, bw - 4, 22));
    EXPECT_EQ(l.Bars[0].Color, ArgbFromRgb(168, 45, 27));
    EXPECT_EQ(l.Bars[1].Box, QRect(40 + bw + 2, 66 - 44 - 1, bw - 4, 44));
    EXPECT_EQ(l.Bars[1].Color, ArgbFromRgb(212, 82, 46));
    ASSERT_EQ(l.Years.size(), 1);
    // A single year spans the whole plot width.
    EXPECT_EQ(l.Years[0].Box, QRect(40, 88, cw, kY));
}

// The input lists the newest year first, yet the oldest year is leftmost. With three years each
// column is 597 / 3 = 199 wide, and a bar takes the left half of its column less 4 pixels, so it
// is 95 wide.
TEST(IncomeChart, YearsColumnsAndSlots) {
    const QList<TMapCol> cols = {Col(2021, "12-31", 40), Col(2020, "12-31", 30), Col(2019, "12-31", 20)};
    const TIncomeMapLayout byYear = LayoutIncomeMap(cols, kW, kH, kL, kY, 1);
    ASSERT_EQ(byYear.Years.size(), 3);
    EXPECT_EQ(byYear.Years[0].Year, 2019) << "oldest year leftmost";
    const int cw = 597 / 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(byYear.Years[i].Box.left(), 40 + i * cw);
        EXPECT_EQ(byYear.Bars[i].Box.left(), 40 + i * cw + 2) << "by year: slot 1, left half";
        EXPECT_EQ(byYear.Bars[i].Box.width(), cw / 2 - 4);
    }
    const TIncomeMapLayout byReport = LayoutIncomeMap(cols, kW, kH, kL, kY, 0);
    // Bars[0] is the oldest year, walked from the last element. In its 199-wide column the fourth
    // of five 39-pixel slots starts at 40 + 3 * 39 + 2 = 159.
    EXPECT_EQ(byReport.Bars[0].Box.left(), 40 + 3 * (cw / 5) + 2) << "12-31 is the fourth slot";
    EXPECT_EQ(byReport.Bars[0].Color, ArgbFromRgb(235, 174, 155));
}

// With nothing to scale, no bars or labels are made and the baseline stays at the plot's bottom,
// 88.
TEST(IncomeChart, EmptyOrAllZeroDrawsAxesOnly) {
    for (const QList<TMapCol>& cols :
         {QList<TMapCol>{}, QList<TMapCol>{Col(2020, "03-31", 0), Col(2019, "03-31", 0)}}) {
        const TIncomeMapLayout l = LayoutIncomeMap(cols, kW, kH, kL, kY, 2);
        EXPECT_TRUE(l.Bars.isEmpty());
        EXPECT_TRUE(l.AxisLabels.isEmpty());
        EXPECT_EQ(l.Baseline, 88);
    }
    // A tiny positive amount still shows a 1-pixel bar; a zero beside it shows none.
    const TIncomeMapLayout tiny = LayoutIncomeMap(
        {Col(2020, "06-30", 1000000), Col(2020, "03-31", 1), Col(2019, "03-31", 0)}, kW, kH, kL, kY, 2);
    // Walking from the last element, the zero makes no bar, so Bars[0] is the amount 1. Scaled
    // against 1,000,000 over 66 pixels it would truncate to 0 pixels, but it still gets 1.
    ASSERT_EQ(tiny.Bars.size(), 2);
    EXPECT_EQ(tiny.Bars[0].Box.height(), 1);
    EXPECT_EQ(tiny.Bars[0].Box.top(), tiny.Baseline);
}

// 12,340,000,000 is shown as 123 with the unit.
TEST(IncomeChart, AxisLabelsCarryTheUnit) {
    const QList<TMapCol> cols = {Col(2020, "03-31", 12340000000LL)};
    EXPECT_EQ(IncomeMapMaxText(cols), QString::fromUtf8("123亿"));
    const TIncomeMapLayout l = LayoutIncomeMap(cols, kW, kH, kL, kY, 0);
    ASSERT_EQ(l.AxisLabels.size(), 3);
    EXPECT_EQ(l.AxisLabels[0].Text, QString::fromUtf8("0亿"));
    // The zero label is 12 high and centred on the baseline: its top is 88 - 6 = 82, and it ends
    // at x 40, where the plot starts.
    EXPECT_EQ(l.AxisLabels[0].Box, QRect(10, 88 - 6, kL, kY));
    EXPECT_EQ(l.AxisLabels[1].Text, QString::fromUtf8("123亿"));
    EXPECT_EQ(l.AxisLabels[1].LineY, 22);
    // The third label's line is halfway up the 66-pixel plot, at 88 - 33 = 55.
    EXPECT_EQ(l.AxisLabels[2].LineY, 88 - 33);
}

} // namespace
