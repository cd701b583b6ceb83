// Full quote cycles against the in-process simulated market: every request
// crosses loopback HTTP, is decoded into a watch list, and the completion
// hand-over runs on this (main) thread.

#include "core/cycle/QuoteRequests.h"
#include "core/cycle/ThrdMain.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "marketsim/MarketSimServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
void EnsureCoreApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench_cycle";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QStringList AShareIds(int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << (i % 2 ? QStringLiteral("sz%1").arg(i / 2 + 1, 6, 10, QLatin1Char('0'))
                      : QStringLiteral("sh%1").arg(600000 + i / 2));
    return ids;
}

// 300 securities: six A-share batches, one Hong Kong batch, four futures and
// the four outside-index groups.
QString MixedIds() {
    QStringList ids = AShareIds(260);
    for (int i = 0; i < 20; ++i)
        ids << QStringLiteral("hk%1").arg(700 + i, 5, 10, QLatin1Char('0'));
    ids << QStringLiteral("IF2012") << QStringLiteral("IH2012") << QStringLiteral("IC2012")
        << QStringLiteral("IM2012");
    const char* const indexes[] = {"21_i:100.HSI",  "21_i:100.N225",  "21_i:100.KS11", "21_i:100.TWII",
                                   "23_i:100.DJIA", "23_i:100.SPX",   "23_i:100.NDX",  "23_i:100.FTSE",
                                   "6_i:100.GDAXI", "6_i:100.FCHI",   "6_i:100.SX5E",  "6_i:100.AEX",
                                   "3_i:100.AS51",  "3_i:100.SENSEX", "3_i:100.BVSP",  "3_i:100.RTS"};
    for (const char* id : indexes)
        ids << QLatin1String(id);
    return ids.join(QLatin1Char(','));
}

void RunCycles(benchmark::State& state, const QString& ids) {
    EnsureCoreApp();
    MarketSimServer sim;
    sim.start(0);
    SetSimulatedBase(sim.baseUrl());
    TStockList list;
    QEventLoop loop;
    TThrdMain worker(list, &loop, [ids] { return ids; });
    worker.SetCycleEnded(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    int completions = 0;
    for (auto _ : state) {
        if (!worker.GetData([&](const QString&) { ++completions; })) {
            state.SkipWithError("worker busy");
            break;
        }
        loop.exec();
    }
    state.counters["requests_per_cycle"] = double(PlanQuoteRequests(ids).size());
    state.counters["records"] = list.Count();
    if (completions != int(state.iterations()))
        state.SkipWithError("a cycle ended without its completion");
}

void BM_QuoteCycle_Mixed300(benchmark::State& state) {
    RunCycles(state, MixedIds());
}
void BM_QuoteCycle_AShares5000(benchmark::State& state) {
    RunCycles(state, AShareIds(5000).join(QLatin1Char(',')));
}
} // namespace

BENCHMARK(BM_QuoteCycle_Mixed300)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QuoteCycle_AShares5000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
