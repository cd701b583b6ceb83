// The screener: the condition string and labels after a change (target
// <= 1 ms), filling a 6,000-row result (<= 30 ms) and the simulated
// market's five-condition screen over its securities (<= 20 ms).

#include "core/screener/ConditionBuilder.h"
#include "core/screener/ParaCatalogue.h"
#include "marketsim/MarketModel.h"
#include "marketsim/ScreenService.h"
#include "ui/screener/ScreenResultModel.h"

#include <benchmark/benchmark.h>

namespace {
// Builds ten conditions: five ranges, three flags, one market condition and one index condition.
// Some ranges leave their lower or upper bound empty, so both one-sided forms are included.
TSeltionFieldLst TenConditions() {
    TSeltionFieldLst list;
    const char* ranges[][3] = {{"cz_gz01", "0.3", "1"},
                               {"ylnl01", "15", ""},
                               {"gbzb01", "", "5000"},
                               {"gzzb01", "", "20"},
                               {"hqzb11", "5", "30"}};
    for (const auto& r : ranges) {
        TSeltionField item;
        // Every key must exist in the catalogue, because the result of FindItem is dereferenced
        // directly.
        BuildRangeCondition(*ParaCatalogue().FindItem(QLatin1String(r[0])),
                            {QLatin1String(r[1]), QLatin1String(r[2]), 0, 0}, item);
        list.AddField(item);
    }
    for (const char* flag : {"hqzb01", "jgcg02", "ggxg03"})
        list.AddField(BuildFlagCondition(*ParaCatalogue().FindItem(QLatin1String(flag))));
    list.AddField(BuildMarketRangeCondition(2, QStringLiteral("深A")));
    list.AddField(BuildIndexCondition(QStringLiteral("gfzs1"), QStringLiteral("沪深300指数成分股")));
    return list;
}

// Each pass adds one more range condition, then rebuilds the whole condition string and the
// labels, as happens after the user changes a condition.
void BM_ConditionAndLabelsAfterAChange(benchmark::State& state) {
    TSeltionFieldLst list = TenConditions();
    const TPara& para = *ParaCatalogue().FindItem(QStringLiteral("cz_gz01"));
    int n = 0;
    for (auto _ : state) {
        TSeltionField item;
        // n%10 cycles the lower bound through 0 to 9 against an upper bound of "1", so consecutive
        // passes never add the same text.
        BuildRangeCondition(para, {QString::number(n++ % 10), QStringLiteral("1")}, item);
        list.AddField(item);
        QString condition = ConditionString(list);
        QStringList labels;
        // Only fields with a non-empty TabSheetName get a label.
        for (const TSeltionField& f : list.Items())
            if (!f.TabSheetName.isEmpty())
                labels << ConditionLabelText(f);
        benchmark::DoNotOptimize(condition);
        benchmark::DoNotOptimize(labels);
    }
}
BENCHMARK(BM_ConditionAndLabelsAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_Fill6000ResultRows(benchmark::State& state) {
    const TSeltionFieldLst list = TenConditions();
    QStringList results;
    // Each of the 6,000 result lines is comma-separated: codes run from 600000 to 605999 and names
    // from 名称0 to 名称5999, while the other fields stay fixed.
    for (int i = 0; i < 6000; ++i)
        results << QStringLiteral("1,%1,名称%2,0.456,0.1523,12345678900,12.34,0.2310,是,是,深A,是")
                       .arg(600000 + i)
                       .arg(i);
    TScreenResultModel model;
    for (auto _ : state) {
        // The same model is refilled on every pass, so the time includes replacing the previous
        // 6,000 rows.
        model.Fill(list, results);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_Fill6000ResultRows)->Unit(benchmark::kMillisecond);

void BM_SimulatedFiveConditionScreen(benchmark::State& state) {
    const MarketModel model;
    // The snapshot is taken once, so each pass screens the same securities.
    const MarketSnapshot snap = model.snapshot();
    // The condition holds five bracketed terms: two with parenthesised arguments split by "|" and
    // ",", one with a "1y" argument, and two bare keys.
    const QString condition =
        QStringLiteral("[cz_gz01(4|0.3,5|1)][ylnl01(4|0.05)][gbzb01(4|1y)][gf2][jgcg01]");
    marketsim::ScreenPage page;
    for (auto _ : state) {
        marketsim::RunScreen(model, snap, condition, 1, 6000, page);
        benchmark::DoNotOptimize(page.allCount);
    }
    // After the loop, page holds the result of the last pass, and its allCount is reported as the
    // number of matches.
    state.counters["matches"] = page.allCount;
}
BENCHMARK(BM_SimulatedFiveConditionScreen)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
