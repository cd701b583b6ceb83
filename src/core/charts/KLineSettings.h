#pragma once
// The chart window's keys of config.ini [KLine]. Values that are not a known
// kind, adjustment or lower pane read as the defaults: the kind picks what is
// drawn and the adjustment reaches a URL and a cache file name.

#include <QString>

struct TKLineSettings {
    int StartDay = 0;
    int EndDay = 100;
    int ShowDays = 100;
    QString ShapType = QStringLiteral("T");
    QString FQType = QStringLiteral("qfq");
    QString Index = QStringLiteral("Vol");
};

// "T", "5", "D", "W" or "M".
bool IsChartKind(const QString& kind);
bool IsTimeLineKind(const QString& kind);
// "nofq", "qfq" or "hfq".
bool IsChartAdjustment(const QString& fq);
// "vol", "MACD" ... -> "Vol", "Macd", "Kdj", "Rsi"; empty when none of them.
QString ChartIndexNamed(const QString& text);

TKLineSettings ReadKLineSettings(const QString& configFile);
