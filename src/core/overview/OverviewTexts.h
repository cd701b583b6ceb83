#pragma once
// The texts of the overall view's three boxes, shared by the window and
// `tickerly overview` so both show the same figures.

#include "core/overview/OverviewRecords.h"

#include <QString>

// Up to 15 significant digits, no trailing zeros, "." as the point.
QString OverviewDecimal(double v);
// The heat rounded to a whole number (halves to even) + "%".
QString HeatText(double heat);
// "炸板:" + count + "家" + "  " + ratio rounded to 2 decimals + "%".
QString BrokenText(const TMarketMood& mood);
// The first two characters of the name + ":".
QString IndexLabel(const QString& name);
// The change + "% ".
QString IndexChangeText(double change);
// The same for a row, "- " when it has no change.
QString IndexChangeText(const TIndexRow& row);
// A northbound figure + "万".
QString AmtText(double amount);
// 1 above zero, 0 at zero, -1 below: which of rise, flat and fall colours it.
int SignOf(double v);
