#pragma once
// The program-wide chart objects: the bar list shown by the chart window and
// the two chart workers, created by the start-up in this order (after the
// task queue) and freed by the shut-down after the workers were stopped.

#include "core/charts/DayData.h"
#include "core/charts/ThrdDayShape.h"
#include "core/charts/ThrdTimeShape.h"

#include <memory>

struct TChartWorkers {
    TDayDataList DayDataList;
    std::unique_ptr<TThrdTimeShape> ThrdTimeShape;
    std::unique_ptr<TThrdDayShape> ThrdDayShape;

    // Main thread.
    TChartWorkers();
};

// Null before the start-up created them and after the shut-down.
TChartWorkers* ChartWorkers();
void SetChartWorkers(TChartWorkers* workers);
