// The overall market view's costs: one whole cycle of the eight feeds
// against the simulated market on loopback (goal 50 ms of worker time: the
// CPU column), composing the window from its eight ready blocks (goal 2 ms),
// and one wheel step over the count table, which repaints that table and
// composes (goal 2 ms). Goals hold for a Release build.

#include "OffscreenBenchmarkMain.h"
#include "core/net/Hosts.h"
#include "core/overview/OverviewCycle.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"
#include "ui/boards/QuillGrid.h"
#include "ui/overview/OverallView.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A simulated market at a fixed afternoon moment, so the day has its movements.
struct TBench {
    TBench() {
        Server.start();
        SetSimulatedBase(Server.baseUrl());
    }
    ScopedDataDir Dir;
    MarketSimServer Server{std::make_shared<const MarketModel>(
        [] { return QDateTime(QDate(2026, 12, 15), QTime(14, 30, 17)); })};
};
std::unique_ptr<TBench> GBench;

// A window filled by one cycle.
std::unique_ptr<TFOverallView> FilledView() {
    auto view = std::make_unique<TFOverallView>(TFOverallView::TAddToWatchList{});
    view->show();
    ProcessEventsUntil([&] { return view->CyclesDone() > 0; });
    view->hide();
    return view;
}

void BM_OverviewCycle(benchmark::State& state) {
    const TOverviewFetch fetch = OverviewWebFetch();
    for (auto _ : state) {
        TOverviewCycle cycle = FetchOverviewCycle(fetch);
        if (!cycle.Failures.isEmpty())
            state.SkipWithError(cycle.Failures.join(QLatin1Char(';')).toUtf8().constData());
        benchmark::DoNotOptimize(cycle.Counts.Count());
    }
}
BENCHMARK(BM_OverviewCycle)->Unit(benchmark::kMillisecond);

void BM_OverviewCompose(benchmark::State& state) {
    const auto view = FilledView();
    for (auto _ : state) {
        view->PaintToForm();
        benchmark::DoNotOptimize(view->FormImage().constBits());
    }
}
BENCHMARK(BM_OverviewCompose)->Unit(benchmark::kMillisecond);

void BM_OverviewWheelStep(benchmark::State& state) {
    const auto view = FilledView();
    TQuillGrid& counts = view->YDCount_Grid();
    int step = 0;
    for (auto _ : state) {
        // Down and back up, so every step really scrolls.
        counts.MouseWheel(Qt::NoModifier, (step++ % 2) ? 120 : -120);
        benchmark::DoNotOptimize(view->FormImage().constBits());
    }
}
BENCHMARK(BM_OverviewWheelStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(
        argc, argv, [] { GBench = std::make_unique<TBench>(); }, [] { GBench.reset(); });
}
