// The grid work done on the main thread per quote cycle: the fetch list,
// and the column sort that runs with every paint.
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

namespace {
// `sectors` sectors of `perSector` A-share rows, each with a quote record.
struct GridSetup {
    ScopedDataDir dir;
    TStockList quotes;
    TStockGridModel grid{quotes};

    GridSetup(int sectors, int perSector) {
        grid.SetLoading(true); // no file writes per row
        for (int s = 0; s < sectors; ++s) {
            TBK* bk = grid.AddBK(QStringLiteral("板块%1").arg(s), false);
            bk->SetExpand(s % 2 == 0);
            for (int r = 0; r < perSector; ++r) {
                const QString id = QStringLiteral("sh%1").arg(600000 + s * perSector + r);
                grid.AddSelfStock(id, bk, false);
                TStockRec* rec = quotes.FindOrAdd(id);
                rec->SetStockID(id);
                rec->UpDown = QStringLiteral("%1%").arg((r * 37 % 200 - 100) / 10.0);
            }
        }
    }
};

void BM_FetchList(benchmark::State& state) {
    GridSetup setup(10, int(state.range(0)) / 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.grid.GetStockIDsForUrl(true));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FetchList)->Arg(100)->Arg(500);

void BM_SortAllSectorsByUpDown(benchmark::State& state) {
    GridSetup setup(10, int(state.range(0)) / 10);
    setup.grid.SetLoading(false);
    setup.grid.SetOrderField(QStringLiteral("UpDown"));
    setup.grid.SetOrderType(QStringLiteral("desc"));
    for (auto _ : state)
        setup.grid.SortAllBKs();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAllSectorsByUpDown)->Arg(100)->Arg(500);
} // namespace

BENCHMARK_MAIN();
