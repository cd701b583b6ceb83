// The roll bar's handles, drags and the range they give.
#include "ChartTestSupport.h"
#include "core/settings/IniFile.h"
#include "ui/charts/RollBar.h"

namespace {
using RollBarTest = ChartTest;

// Presses the left button at from and moves dx pixels without releasing, so each caller decides
// whether and where to release.
struct Drag {
    TRollBar& bar;
    void operator()(QPoint from, int dx) {
        bar.MouseDown(Qt::LeftButton, from.x(), from.y());
        bar.MouseMove(from.x() + dx, from.y());
    }
};

TEST_F(RollBarTest, HandlesSpanTheWholeTrackAtFirst) {
    TRollBar bar(RollBarHandleImage());
    bar.SetWidth(372); // span 300 between the handles
    bar.IniDays(300);
    EXPECT_EQ(bar.StartDay(), 0);
    // With 300 bars over a 300-pixel span, the first range shows 100 bars, from 0 to 99.
    EXPECT_EQ(bar.ShowDays(), 100);
    EXPECT_EQ(bar.EndDay(), 99);
    EXPECT_EQ(bar.RBarRct().x(), 371 - 35);
    EXPECT_EQ(bar.LBarRct().x(), 1 + 200);
}

TEST_F(RollBarTest, DragsMoveOnlyOnceTheyCoverTwoBars) {
    TRollBar bar(RollBarHandleImage());
    bar.SetWidth(372);
    bar.IniDays(300); // one pixel per bar
    std::vector<std::pair<int, int>> ranges;
    bar.OnDayRangeChange = [&](int s, int e) { ranges.emplace_back(s, e); };
    const QPoint right = bar.RBarRct().center();
    // A one-pixel move stays below the two-bar threshold, so no range is raised.
    Drag{bar}(right, -1);
    EXPECT_TRUE(ranges.empty()) << "one bar's width does nothing";
    // Moving 20 pixels left of the grab raises one range, starting at bar 20: indexes grow toward
    // the left.
    bar.MouseMove(right.x() - 20, right.y());
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges.back().first, 20);
    bar.MouseUp(Qt::LeftButton, right.x() - 20, right.y());
    // Releasing the button clears the drag kind.
    EXPECT_TRUE(bar.DrapType().isEmpty());
    // The span between the handles scrolls both ends back.
    const QPoint middle((bar.LBarRct().right() + bar.RBarRct().left()) / 2, 8);
    Drag{bar}(middle, -30);
    EXPECT_EQ(bar.DrapType(), "M");
    // Moving the span 30 pixels left adds 30 to both ends, taking 20 and 100 to 50 and 130.
    EXPECT_EQ(ranges.back(), std::make_pair(50, 130));
}

TEST_F(RollBarTest, CursorAfterADragIsTheOneAMoveThereGives) {
    const struct {
        const char* grab;
        int dx;
        Qt::CursorShape shape;
    } cases[] = {
        {"span", -30, Qt::SizeAllCursor},
        {"handle", -30, Qt::SizeHorCursor},
        {"handle", +30, Qt::ArrowCursor}, // the handle stops at the end; the pointer leaves the bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grab) + " " + std::to_string(c.dx));
        // Each case starts a fresh bar, so no cursor reported in an earlier case carries over.
        TRollBar bar(RollBarHandleImage());
        bar.SetWidth(372);
        bar.IniDays(300);
        QList<Qt::CursorShape> shapes;
        bar.OnCursor = [&](Qt::CursorShape s) { shapes << s; };
        const QPoint from = QLatin1String(c.grab) == QLatin1String("span")
                                ? QPoint((bar.LBarRct().right() + bar.RBarRct().left()) / 2, 8)
                                : bar.RBarRct().center();
        Drag{bar}(from, c.dx);
        bar.MouseUp(Qt::LeftButton, from.x() + c.dx, from.y());
        ASSERT_FALSE(shapes.isEmpty());
        EXPECT_EQ(shapes.last(), c.shape);
        // A plain move to the release point must report the same cursor the release did.
        bar.MouseMove(from.x() + c.dx, from.y());
        EXPECT_EQ(shapes.last(), c.shape);
    }
}

TEST_F(RollBarTest, NarrowAndEmptyBarsDivideByNothing) {
    // Tiny widths with zero or one bar. After a drag and release the range must still be ordered
    // and non-negative.
    for (int width : {0, 40, 70, 71}) {
        for (int total : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("width %1 total %2").arg(width).arg(total).toStdString());
            TRollBar bar(RollBarHandleImage());
            bar.SetWidth(width);
            bar.IniDays(total);
            Drag{bar}(bar.RBarRct().center(), -30);
            bar.MouseUp(Qt::LeftButton, 0, 8);
            EXPECT_GE(bar.StartDay(), 0);
            EXPECT_GE(bar.EndDay(), bar.StartDay());
        }
    }
}

TEST_F(RollBarTest, RangeComesFromConfigIni) {
    // A saved start of 5 with 40 shown bars gives an end of 5 + 40 - 1 = 44. No width is set
    // first.
    IniWriteStrings(Dir.file("config.ini"), "KLine", {{"StartDay", "5"}, {"ShowDays", "40"}});
    TRollBar bar(RollBarHandleImage());
    bar.IniDays(300);
    EXPECT_EQ(bar.StartDay(), 5);
    EXPECT_EQ(bar.EndDay(), 44);
}
} // namespace
