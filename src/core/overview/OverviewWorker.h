#pragma once
// The overall view's worker: one cycle of the eight feeds per request,
// fetched and parsed off the main thread into a TOverviewCycle of its own,
// which the window takes over on the main thread.

#include "core/cycle/IdleRequestWorker.h"
#include "core/overview/OverviewCycle.h"

struct TOverviewRequest {};

// One cycle through the settings' fetch (failures go to the run log).
TOverviewCycle FetchOverview(const TOverviewRequest& request);

using TThrdOverallView = TIdleRequestWorker<TOverviewRequest, TOverviewCycle>;
