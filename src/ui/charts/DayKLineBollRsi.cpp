// The K-line chart's Bollinger band over the candles, its RSI pane and the
// read-out rows of both.
#include "core/util/NumberRoutines.h"
#include "ui/charts/DayKLineObj.h"
#include "ui/ticker/TextMeasurer.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Each entry pairs a value member, used for the finiteness test and the read-out, with that bar's
// precomputed pixel-point member and an #RRGGBB colour. The tables below read them through
// pointer-to-member access.
struct TLine {
    double TDayData::*Value;
    QPoint TDayData::*Point;
    int Colour; // #RRGGBB
};

// This order, upper, middle and lower, must match the labels in IndicatorReadOut; reordering it
// would mislabel the read-out rows.
constexpr TLine kBollLines[] = {{&TDayData::BOLL_UP, &TDayData::PBOLL_UP, kBollUpColour},
                                {&TDayData::BOLL_MID, &TDayData::PBOLL_MID, kBollMidColour},
                                {&TDayData::BOLL_DN, &TDayData::PBOLL_DN, kBollDnColour}};
constexpr TLine kRsiLines[] = {{&TDayData::RSI6, &TDayData::PRSI6, kRsi6Colour},
                               {&TDayData::RSI12, &TDayData::PRSI12, kRsi12Colour},
                               {&TDayData::RSI24, &TDayData::PRSI24, kRsi24Colour}};
// Each level gets a dashed guide line and, where the scales are shown, a text label in
// PaintRsiScale.
constexpr int kRsiLevels[] = {20, 50, 80};

// The points of the visible bars that have the value: the oldest bars of a
// series have no band and, while the closes stay flat, no RSI.
QPolygon PointsOf(const TDayDataList& list, const TLine& line) {
    QPolygon points;
    // The range StartDay..ActEndDay is inclusive. Bars whose value is not finite are skipped, so
    // the curve joins straight across any gap.
    for (int i = list.StartDay(); i <= list.ActEndDay(); ++i) {
        const TDayData& bar = list[i];
        if (std::isfinite(bar.*(line.Value)))
            points << bar.*(line.Point);
    }
    return points;
}

QString ValueText(double value, int decimals) {
    // A missing value (NaN or infinite) reads as "-" instead of a number.
    return std::isfinite(value) ? FormatPrice(decimals, value) : QStringLiteral("-");
}
} // namespace

void TDayKLineObj::PaintBoll(QPainter& p) {
    // A band wider than the bars' own range would run over the scales.
    p.save();
    p.setClipRect(FR.ClientP);
    for (const TLine& line : kBollLines) {
        const QPolygon points = PointsOf(FDayDataLst, line);
        // The band needs at least two points. The RSI loop below only rejects an empty list, so
        // there a single point gives a path with just a moveTo, which draws nothing.
        if (points.size() < 2)
            continue;
        UseSolidPen(p, FStyle.Rgb(line.Colour));
        p.drawPath(CardinalSpline(points));
    }
    p.restore();
}

void TDayKLineObj::PaintRsi(QPainter& p) {
    PaintRsiScale(p);
    for (const TLine& line : kRsiLines) {
        const QPolygon points = PointsOf(FDayDataLst, line);
        if (points.isEmpty())
            continue;
        UseSolidPen(p, FStyle.Rgb(line.Colour));
        p.drawPath(CardinalSpline(points));
    }
}

void TDayKLineObj::PaintRsiScale(QPainter& p) {
    const QRect& pane = FR.ClientV;
    const TIntRect rect = TIntRect::FromXYWH(pane.x(), pane.y(), pane.width(), pane.height());
    // The height of "80" is used to centre each level's label on its line: the label box starts h
    // / 2 above y.
    const int h = TextH(*FMeasurer, FFont, QStringLiteral("80"));
    const int f = FR.ScaleWidth;
    for (const int level : kRsiLevels) {
        // RsiPaneY maps the level, 20 to 80, to a y inside the lower pane's rectangle.
        const int y = RsiPaneY(rect, level);
        UseDashPen(p, FStyle.TColor(0x808080));
        p.drawLine(pane.x(), y, RightOf(pane), y);
        const QString text = QString::number(level);
        if (FShowLMark)
            DrawTextIn(p, QRect(FR.LeftV.x(), y - h / 2, f, h), text, Qt::AlignRight, FStyle.Title);
        if (FShowRMark)
            DrawTextIn(p, QRect(FR.RightV.x() + 1, y - h / 2, f, h), text, Qt::AlignRight, FStyle.Title);
    }
}

std::vector<TDayKLineObj::TReadOutRow> TDayKLineObj::IndicatorReadOut(const TDayData& bar,
                                                                      int decimals) const {
    std::vector<TReadOutRow> rows;
    if (FShowBoll) {
        const QString labels[] = {QStringLiteral("上   轨     "), QStringLiteral("中   轨     "),
                                  QStringLiteral("下   轨     ")};
        for (int i = 0; i < 3; ++i)
            rows.push_back({labels[i] + ValueText(bar.*(kBollLines[i].Value), decimals),
                            FStyle.Rgb(kBollLines[i].Colour)});
    }
    // The RSI rows appear only while the lower pane is shown with the Rsi index. Their values
    // always use 2 decimals, whatever the price decimals are.
    if (FShowClientV && FIndex == QLatin1String("Rsi")) {
        const QString labels[] = {QStringLiteral("RSI6       "), QStringLiteral("RSI12     "),
                                  QStringLiteral("RSI24     ")};
        for (int i = 0; i < 3; ++i)
            rows.push_back(
                {labels[i] + ValueText(bar.*(kRsiLines[i].Value), 2), FStyle.Rgb(kRsiLines[i].Colour)});
    }
    // Band rows come first, then RSI rows, each coloured like its curve. PaintReadOut draws them
    // from row 7 of its box.
    return rows;
}
