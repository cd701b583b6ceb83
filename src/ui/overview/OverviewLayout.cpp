/*
 * Places the overview's blocks from measured needs. Each block's position is the larger of a fixed
 * default and the edge of the blocks placed before it, so at default sizes the floors win and
 * larger text pushes blocks right or down. The window size follows from the rightmost and lowest
 * blocks, with a minimum size. OverviewChartHeight turns the growth in row height into the charts'
 * height.
 */
#include "ui/overview/OverviewLayout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTableHeight = 250;

int Ceil(qreal v) {
    return int(std::ceil(v));
}

// A box at (left, top) as large as its text, at least the size of an empty box image.
QRect BoxAt(int left, int top, const QRectF& used) {
    // The used rect is in box coordinates, so its right and bottom edges give the size the box
    // needs; a box is never smaller than 20 x 18.
    return QRect(left, top, std::max(20, Ceil(used.right())), std::max(18, Ceil(used.bottom())));
}
} // namespace

TOverviewLayout LayOutOverview(const TOverviewNeeds& n) {
    TOverviewLayout l;
    l.Mood = BoxAt(10, 10, n.Mood);
    // AmtWay goes below Mood, and no higher than 70.
    l.AmtWay = BoxAt(10, std::max(70, l.Mood.y() + l.Mood.height()), n.AmtWay);
    const int boxesRight = std::max(l.Mood.x() + l.Mood.width(), l.AmtWay.x() + l.AmtWay.width());
    // Index starts at 320, or 10 past whichever of the two boxes reaches further right.
    l.Index = BoxAt(std::max(320, boxesRight + 10), 10, n.Index);

    // The charts start below the lowest of the three boxes, and no higher than 100.
    const int chartTop = std::max({100, l.AmtWay.y() + l.AmtWay.height(), l.Index.y() + l.Index.height()});
    l.ChartSH = QRect(10, chartTop, 300, n.ChartHeight);
    l.ChartSZ = QRect(320, chartTop, 300, n.ChartHeight);

    const int tableTop = std::max(180, chartTop + n.ChartHeight);
    // The count table starts at 320, or after the sector table's needed width plus its 5-pixel
    // left edge.
    const int countLeft = std::max(320, 5 + n.SectorWidth);
    l.BKGrid = QRect(5, tableTop, countLeft - 5, kTableHeight);
    l.YDCount = QRect(countLeft, tableTop, std::max(320, n.CountWidth), kTableHeight);
    const int right = std::max(l.YDCount.x() + l.YDCount.width(), l.Index.x() + l.Index.width());
    l.BKYD =
        QRect(5, tableTop + kTableHeight, std::max(630, l.YDCount.x() + l.YDCount.width() - 5), kTableHeight);

    // The window keeps 37 pixels right of the widest block and 13 below the last one, and is never
    // smaller than 677 x 693.
    l.Window = QSize(std::max(677, right + 37), std::max(693, l.BKYD.y() + l.BKYD.height() + 13));
    return l;
}

int OverviewChartHeight(float rowHeight, float defaultRowHeight) {
    // Row height 17.3 against a default of 14 gives ceil(3.3) = 4, so 80 + 8 = 88; a smaller font
    // gives a negative growth, clamped to 0, so the height stays 80.
    return 80 + std::max(0, 2 * Ceil(rowHeight - defaultRowHeight));
}
