// Layout of both charts through the fixed-size measurer: 6n + 1 wide, 12 high.
#include "ChartTestSupport.h"
#include "ui/charts/DayKLineLayout.h"
#include "ui/charts/TimeKLineLayout.h"

namespace {
// All expected rectangles below lie inside this work rectangle, 3 pixels in from each side, so
// ClientP spans x 35..654 after a 31-wide left column plus a 1-pixel gap.
const QRect kRec(1, 1, 700, 377); // a 702 x 379 window
const TFixedMeasurer kM;
const QFont kFont;

TEST(TimeKLineLayout, EveryPartInItsPlace) {
    // L = "10.00" (31), R = "-10.00%" (43), margin 3, rows 12 high, tabs 14.
    const TTimeKLineRects r = LayoutTimeKLine(kM, kFont, {}, kRec, 10.0, 1.0, 2);
    // x 35 is the margin 3 plus the left column of 31 plus 1, and width 620 runs up to the right
    // column at 655.
    EXPECT_EQ(r.BasInfo, QRect(35, 4, 620, 12));
    EXPECT_EQ(r.LineType, QRect(35, 16, 620, 14));
    EXPECT_EQ(r.Tabs[0], QRect(35, 16, 25, 14));
    // Tabs are 25 wide and step 27, which leaves a 2-pixel gap between neighbours.
    EXPECT_EQ(r.Tabs[4], QRect(35 + 4 * 27, 16, 25, 14));
    EXPECT_EQ(r.Info, QRect(35, 30, 620, 12));
    // The volume pane starts just under the 12-high time row (280 + 12) and ends 3 pixels above
    // the bottom of the work rectangle.
    EXPECT_EQ(r.ClientV, QRect(35, 292, 620, 83));
    EXPECT_EQ(r.LeftV, QRect(3, 292, 31, 83));
    EXPECT_EQ(r.RightV, QRect(655, 292, 43, 83));
    // The price pane begins under the info row (30 + 12) and is 238 high, stopping where the time
    // row begins at 280.
    EXPECT_EQ(r.ClientP, QRect(35, 42, 620, 238));
    EXPECT_EQ(r.Time, QRect(35, 280, 620, 12));
    EXPECT_EQ(r.LeftPrice, QRect(3, 42, 31, 238));
    EXPECT_EQ(r.RightPct, QRect(655, 42, 43, 238));
    // The previous-close line sits at the vertical middle of the price pane, 238 / 2 = 119 below
    // its top.
    EXPECT_EQ(r.yc_Y, 42 + 119);
    // The compact name row is off by default, so its rectangle stays null.
    EXPECT_TRUE(r.MinInfo.isNull());
}

TEST(TimeKLineLayout, SwitchesAndPreviousCloseZero) {
    struct Case {
        const char* name;
        TTimeKLineSwitches on;
        double last;
        QRect pane;
        int rightWidth;
    };
    TTimeKLineSwitches none;
    // Every switch but MinInfo is turned off here, leaving only the price pane.
    none.BasInfo = none.LineType = none.Info = none.Time = none.LMark = none.RMark = none.ClientV = false;
    TTimeKLineSwitches onlyRight = none;
    onlyRight.RMark = true;
    TTimeKLineSwitches withMin;
    withMin.MinInfo = true;
    // With no side columns or rows, the pane is the work rectangle inset by 3 (694 x 371); with
    // only the right column it loses 43 of that width.
    const Case cases[] = {
        {"only the price pane fills the work rectangle", none, 10.0, QRect(4, 4, 694, 371), 0},
        {"previous close 0: right column as wide as -99.00%", onlyRight, 0.0, QRect(4, 4, 694 - 43, 371), 43},
        {"the compact name row pushes everything down a row", withMin, 10.0, QRect(35, 54, 620, 229), 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTimeKLineRects r = LayoutTimeKLine(kM, kFont, c.on, kRec, c.last, 1.0, 2);
        EXPECT_EQ(r.ClientP, c.pane);
        EXPECT_EQ(r.RightPct.width(), c.rightWidth);
    }
}

TEST(DayKLineLayout, EveryPartInItsPlace) {
    // f = max("万手" 13, "12.34" 31, "123.5" 31) = 31.
    const TDayKLineRects r = LayoutDayKLine(kM, kFont, {}, kRec, true, 12.34, 1234567);
    EXPECT_EQ(r.ScaleWidth, 31);
    // Both scale columns are ScaleWidth 31 wide, so the chart is 632 wide and the right column
    // starts at 667.
    EXPECT_EQ(r.BasInfo, QRect(35, 4, 632, 12));
    EXPECT_EQ(r.LineType, QRect(35, 16, 632, 14));
    EXPECT_EQ(r.Info, QRect(35, 30, 632, 12));
    // The roll bar is 18 high and ends 3 above the bottom (357 + 18 = 375).
    EXPECT_EQ(r.RollBar, QRect(35, 357, 632, 18));
    EXPECT_EQ(r.ClientP, QRect(35, 42, 632, 224));
    EXPECT_EQ(r.Day, QRect(35, 266, 632, 12));
    // The volume pane sits under the 12-high day row (266 + 12).
    EXPECT_EQ(r.ClientV, QRect(35, 278, 632, 75));
    EXPECT_EQ(r.LeftPrice, QRect(3, 42, 31, 224));
    EXPECT_EQ(r.RightPrice, QRect(667, 42, 31, 224));
    EXPECT_EQ(r.RightV, QRect(667, 278, 31, 75));
}

TEST(DayKLineLayout, WidestScaleTextDecidesBothColumns) {
    struct Case {
        const char* name;
        bool hasBars;
        double highest, volume;
        int width;
    };
    // 25 is 6 * 4 + 1, the width of "0.00"; the volume case is 98765.43 in units of 万, 8
    // characters, so 49.
    const Case cases[] = {
        {"no bars: 0.00 against 万手", false, 0, 0, 25},
        {"a large price", true, 12345.67, 0, 6 * 9 + 1},
        {"a large volume in 万", true, 1.0, 987654321.0, 6 * 8 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDayKLineRects r = LayoutDayKLine(kM, kFont, {}, kRec, c.hasBars, c.highest, c.volume);
        // The 13-pixel width of the two-character unit label is the floor for the scale width.
        EXPECT_EQ(r.ScaleWidth, std::max(c.width, 13));
        EXPECT_EQ(r.LeftPrice.width(), r.ScaleWidth);
    }
}

TEST(DayKLineLayout, WithoutLowerPaneThePricePaneTakesItAll) {
    TDayKLineSwitches on;
    on.ClientV = on.Day = on.RollBar = false;
    const TDayKLineRects r = LayoutDayKLine(kM, kFont, on, kRec, true, 10, 100);
    // Without the lower rows the price pane runs from 42 to the bottom margin, 375 - 42 = 333
    // high.
    EXPECT_EQ(r.ClientP, QRect(35, 42, 632, 333));
    EXPECT_TRUE(r.ClientV.isNull());
}
} // namespace
