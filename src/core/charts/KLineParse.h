#pragma once
// The bar endpoint's reply read into a bar list.

#include "core/charts/DayData.h"

#include <vector>

// A bar's date: eight digits naming a real day ("20261214"). Dates are
// compared as text, so one such as "20261e308" would count as newer than
// every real day; a bar with any other date is refused.
bool IsBarDate(QStringView d);

// The bars of a reply, in reply order; empty when it holds none. Bars whose
// date is not a real day are left out; prices and volumes that are not real
// numbers read as 0.
std::vector<TDayData> ParseKLineReply(const QString& vData);

// Merges the reply's bars into the list and sets DataKey to vKey. A daily bar
// updates the bar of its date; a weekly or monthly bar replaces the bar of
// its week or month, so a partial week dated by its latest day never stays
// beside the whole week. New bars go to the front. Returns true when the
// reply held no bars (the list is then unchanged).
bool ToDataList(const QString& vData, const QString& vKey, TDayDataList& list, const QString& kind);
void MergeBars(std::vector<TDayData> bars, TDayDataList& list, const QString& kind);
