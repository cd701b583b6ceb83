/*
 * Builds the program's chart objects and keeps the one shared pointer to them. The pointer is
 * atomic, so any thread can read it once the start-up has set it.
 */
#include "core/charts/ChartWorkers.h"

#include <atomic>

// DayDataList is declared before the workers, so it is already constructed when ThrdDayShape
// receives it.
TChartWorkers::TChartWorkers()
    : ThrdTimeShape(std::make_unique<TThrdTimeShape>()),
      ThrdDayShape(std::make_unique<TThrdDayShape>(DayDataList)) {}

namespace {
std::atomic<TChartWorkers*> g_chartWorkers{nullptr};
}

TChartWorkers* ChartWorkers() {
    return g_chartWorkers.load();
}

void SetChartWorkers(TChartWorkers* workers) {
    g_chartWorkers.store(workers);
}
