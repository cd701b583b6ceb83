#include "core/overview/OverviewWorker.h"

// Runs one overview cycle through the web fetch; the request carries nothing.
TOverviewCycle FetchOverview(const TOverviewRequest&) {
    return FetchOverviewCycle(OverviewWebFetch());
}
