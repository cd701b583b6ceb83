#pragma once
// Geometry of the survey's revenue/profit chart: pure arithmetic over the
// bars, the image size and two measured text sizes, so the window only
// paints what this returns.

#include "core/info/StockSurveyReplies.h"

#include <QList>
#include <QRect>
#include <QString>

struct TIncomeAxisLabel {
    QString Text;
    QRect Box;      // the label, centred in it
    int LineY = -1; // a dashed line across the plot at this height, or -1
};

struct TIncomeBar {
    QRect Box;
    Argb Color = 0;
};

struct TIncomeYearLabel {
    int Year = 0;
    QRect Box;
};

struct TIncomeMapLayout {
    QRect Plot;       // px, py, pw, ph
    int Baseline = 0; // y of the horizontal axis
    QList<TIncomeAxisLabel> AxisLabels;
    QList<TIncomeYearLabel> Years;
    QList<TIncomeBar> Bars;
};

// The top label's text: the largest amount rounded to a whole number of its
// unit ("123亿"); its width moves the plot's left edge.
QString IncomeMapMaxText(const QList<TMapCol>& cols);

// timeType: 0 by report, 1 by year, 2 by single quarter. labelWidth is the
// measured width of IncomeMapMaxText, yearHeight the height of "年". An
// empty or all-zero series gives the axes only.
TIncomeMapLayout LayoutIncomeMap(const QList<TMapCol>& cols, int width, int height, int labelWidth,
                                 int yearHeight, int timeType);
