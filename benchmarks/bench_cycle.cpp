// Full quote cycles against the in-process simulated market: every request
// crosses loopback HTTP, is decoded into a watch list, and the completion
// hand-over runs on this (main) thread.

#include "core/cycle/QuoteRequests.h"
#include "core/cycle/ThrdMain.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "marketsim/FuturesContracts.h"
#include "marketsim/MarketSimServer.h"
#include "marketsim/SecurityTables.h"

#include <QCoreApplication>
#include <QDate>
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

QString AShareID(const char* code) {
    return (code[0] == '6' ? QStringLiteral("sh") : QStringLiteral("sz")) + QLatin1String(code);
}

// count identifiers drawn in turn from the simulator's A-share table; past its
// end the codes repeat, so every statement of a reply decodes in full.
QStringList AShareIds(int count) {
    const auto rows = marketsim::AShareRows();
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids << AShareID(rows[size_t(i) % rows.size()].code);
    return ids;
}

// 300 securities: six A-share batches, one Hong Kong batch, four futures
// contracts and the four outside-index groups.
QString MixedIds() {
    QStringList ids = AShareIds(260);
    const auto hk = marketsim::HongKongRows();
    for (size_t i = 0; i < 20; ++i)
        ids << QStringLiteral("hk") + QLatin1String(hk[i % hk.size()].code);
    const auto contracts = marketsim::ActiveContracts(QDate::currentDate());
    for (const auto& c : contracts)
        if (c.order == 0)
            ids << c.code;
    QStringList indexes;
    for (const char* group : {"21", "23", "6", "3"}) {
        int taken = 0;
        for (const auto& row : marketsim::OutsideIndexRows())
            if (QLatin1String(row.group) == QLatin1String(group) && taken++ < 4)
                indexes << QStringLiteral("%1_i:%2.%3")
                               .arg(QLatin1String(row.group))
                               .arg(row.market)
                               .arg(QLatin1String(row.code));
    }
    ids << indexes;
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
    state.counters["ids"] = double(ids.count(QLatin1Char(',')) + 1);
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

BENCHMARK(BM_QuoteCycle_Mixed300)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_QuoteCycle_AShares5000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
