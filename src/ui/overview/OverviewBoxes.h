#pragma once
// The items of the overall view's three text boxes: market mood, the six
// indexes and the northbound flows, each rebuilt whole from one cycle's
// figures at font size `s` and painted once. Also the "加载中..." placeholders
// and, for the layout, each box filled with the widest figures it can show.

#include "core/overview/OverviewRecords.h"
#include "ui/overview/InfoBox.h"

#include <vector>

void FillMoodBox(TInfoBox& box, const TMarketMood& mood, int s);
void FillIndexBox(TInfoBox& box, const std::vector<TIndexRow>& rows, int s);
void FillAmtWayBox(TInfoBox& box, const TNorthbound& flows, int s);
void FillLoadingBox(TInfoBox& box, int s);

// Figures as wide as the boxes ever show, for measuring.
TMarketMood WidestMood();
std::vector<TIndexRow> WidestIndexes();
TNorthbound WidestNorthbound();
