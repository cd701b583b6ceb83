#pragma once
// Today's bar from the live quote, merged into a daily, weekly or monthly series.

#include "core/charts/DayData.h"

#include <QDate>

class TStockRec;

// The bar the quote describes; its date without separators.
TDayData GetTodayBar(const TStockRec& rec);

// True when two YYYYMMDD dates fall into the same bar of the kind: the same
// day ("D"), calendar week, Monday to Sunday ("W"), or calendar month ("M").
bool SameBarPeriod(const QString& a, const QString& b, const QString& kind);

// Index of the bar of `date`'s period, or -1.
int FindBarOfPeriod(const TDayDataList& list, const QString& date, const QString& kind);

// Sets TotalV, StockName and NowTime from the quote and merges today's bar.
// A daily bar with today's date takes the day's values. A weekly or monthly
// bar of today's period keeps its open and date, closes at today's price,
// widens its high and low, and keeps the reported volume unless the day's
// is larger. Without such a bar today's bar is inserted in date order.
// Nothing is merged when the quote has no open price (no trade today).
void UpdateTodayBar(TDayDataList& list, const TStockRec& rec, const QString& kind);
