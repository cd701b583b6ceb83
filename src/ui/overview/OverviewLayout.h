#pragma once
// Where the overall view's eight blocks go. At the default font size the
// blocks keep their familiar places (boxes at the top, the two charts, the
// sector and count tables side by side, the sector messages below); each
// block moves right or down only as far as the text of the blocks before it
// needs, so no block's text runs over another's at any font size, and the
// window grows past 677 x 693 when the blocks need it.

#include <QRect>
#include <QRectF>
#include <QSize>

// What the blocks need, measured at the font size in use.
struct TOverviewNeeds {
    // Each box's text filled with the widest figures it shows, in box coordinates.
    QRectF Mood, Index, AmtWay;
    int ChartHeight = 80;
    // The tables' needed widths.
    int SectorWidth = 0, CountWidth = 0;
};

struct TOverviewLayout {
    QRect Mood, Index, AmtWay, ChartSH, ChartSZ, BKGrid, YDCount, BKYD;
    QSize Window{677, 693};
};

TOverviewLayout LayOutOverview(const TOverviewNeeds& needs);

// The charts' height at font size s, given the text row heights at s and at
// the default size: the default 80 grows by two rows' growth.
int OverviewChartHeight(float rowHeight, float defaultRowHeight);
