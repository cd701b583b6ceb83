// One paint of the ticker grid: 200 expanded rows of 6 columns into the
// window's image, with the records in the watch list. The goal is at most
// 2 ms a frame in a Release build.
#include "OffscreenBenchmarkMain.h"
#include "core/AppGlobals.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"
#include "ui/ticker/StockGrid.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <mutex>

namespace {
constexpr int kSectors = 4;
constexpr int kRowsPerSector = 50;

struct PaintSetup {
    ScopedDataDir dir;
    TStockGridModel model{WatchList()};
    TStockGrid grid{model, WatchList()};

    PaintSetup() {
        model.SetLoading(true); // no file writes per row
        model.SetShowFieldS(QStringLiteral("StockCode;StockName;CurrentPrice;UpDown;DealQty;DealAmt"));
        model.SetShowTitle(true);
        for (int s = 0; s < kSectors; ++s) {
            TBK* bk = model.AddBK(QStringLiteral("板块%1").arg(s), false);
            bk->SetExpand(true);
            for (int r = 0; r < kRowsPerSector; ++r)
                AddSecurity(bk, s * kRowsPerSector + r);
        }
        DataReady = true;
        model.SetLoading(false);
        grid.SetFontSize();
    }
    ~PaintSetup() {
        DataReady = false;
        std::lock_guard lock(WatchList().mutex());
        while (WatchList().Count() > 0)
            WatchList().DeleteByStockID(QString(WatchList().At(0)->StockID()));
    }

    void AddSecurity(TBK* bk, int n) {
        const QString id = QStringLiteral("sh%1").arg(600000 + n);
        model.AddSelfStock(id, bk, false);
        std::lock_guard lock(WatchList().mutex());
        TStockRec* rec = WatchList().FindOrAdd(id);
        rec->SetStockID(id);
        rec->StockCode = id.mid(2);
        rec->StockName = QStringLiteral("证券%1").arg(n);
        rec->YesterdayLastPrice = QStringLiteral("10.00");
        rec->DealAmt = QStringLiteral("%1万").arg(n * 3.7, 0, 'f', 1);
        SetPrice(rec, n);
    }
    // Prices wander within a range, so their texts come back; the volume only grows.
    static void SetPrice(TStockRec* rec, int step) {
        const double price = 9.5 + (step * 37 % 100) / 100.0;
        rec->CurrentPrice = QString::number(price, 'f', 2);
        rec->UpDown = QString::number((price - 10) * 10, 'f', 2) + u'%';
        rec->DealQty = QString::number(100000 + step * 37);
    }
    // A quote cycle's worth of new values: every row changes, so every row flashes.
    void MovePrices(int cycle) {
        std::lock_guard lock(WatchList().mutex());
        for (int i = 0; i < WatchList().Count(); ++i)
            SetPrice(WatchList().At(i), i + cycle);
    }
};

void BM_PaintGrid(benchmark::State& state) {
    PaintSetup setup;
    const bool moving = state.range(0) != 0;
    int cycle = 0;
    for (auto _ : state) {
        if (moving) {
            state.PauseTiming();
            setup.MovePrices(++cycle);
            state.ResumeTiming();
        }
        setup.grid.PaintMap();
        benchmark::DoNotOptimize(setup.grid.Image());
    }
    state.counters["rows"] = kSectors * kRowsPerSector;
    state.counters["height"] = setup.grid.WindowSize().height();
}
BENCHMARK(BM_PaintGrid)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMillisecond);

void BM_PaintGridSorted(benchmark::State& state) {
    PaintSetup setup;
    setup.model.ClickOrderField(QStringLiteral("UpDown"));
    int cycle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.MovePrices(++cycle);
        state.ResumeTiming();
        setup.grid.PaintMap();
        benchmark::DoNotOptimize(setup.grid.Image());
    }
}
BENCHMARK(BM_PaintGridSorted)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
