// Chart series. Goals (Release, this machine):
// - the indicator pass over 10,000 daily bars (previous closes, MA5..MA60 of
//   every bar, MACD, KDJ, the Bollinger band, RSI6/12/24) at most 0.5 ms;
//   the band and RSI alone are measured too, to see their share;
// - loading a cache file of about 2,500 daily bars (ten years) at most 2 ms;
// - the one-day minute parse of a full day (242 minutes) of a watched
//   security, the quote merge included, at most 100 us.
#include "core/charts/KLineCache.h"
#include "core/charts/SeriesLoad.h"
#include "core/charts/TimeDataParse.h"
#include "core/quote/StockRec.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <mutex>

namespace {
TDayDataList SyntheticBars(int count) {
    TDayDataList list;
    list.Items().reserve(size_t(count));
    double c = 20;
    for (int i = 0; i < count; ++i) {
        const double move = std::sin(i * 0.37) * 0.3 + std::cos(i * 0.11) * 0.2;
        const double o = c;
        c = std::max(1.0, c + move);
        TDayData b;
        b.d = QString::number(20000101 + i);
        b.o = o;
        b.c = c;
        b.h = std::max(o, c) + 0.15;
        b.l = std::min(o, c) - 0.15;
        b.v = 100000 + i % 977 * 31;
        list.Insert(0, b); // newest first
    }
    return list;
}

void BM_IndicatorPass10000(benchmark::State& state) {
    TDayDataList list = SyntheticBars(10000);
    for (auto _ : state) {
        UpdateIndicators(list);
        benchmark::DoNotOptimize(list[0].KDJ_J);
        benchmark::DoNotOptimize(list[0].BOLL_UP);
        benchmark::DoNotOptimize(list[0].RSI24);
    }
}
BENCHMARK(BM_IndicatorPass10000)->Unit(benchmark::kMicrosecond);

void BM_BollRsiPass10000(benchmark::State& state) {
    TDayDataList list = SyntheticBars(10000);
    UpdateIndicators(list);
    for (auto _ : state) {
        list.UpdateBOLL();
        list.UpdateRSI();
        benchmark::DoNotOptimize(list[0].BOLL_UP);
        benchmark::DoNotOptimize(list[0].RSI24);
    }
}
BENCHMARK(BM_BollRsiPass10000)->Unit(benchmark::kMicrosecond);

void BM_LoadCache2500(benchmark::State& state) {
    ScopedDataDir dir;
    const TDayDataList bars = SyntheticBars(2500);
    SaveToIni(QStringLiteral("sh600000"), QStringLiteral("qfq"), QStringLiteral("D"), bars, true);
    TDayDataList list;
    for (auto _ : state) {
        LoadLocalData(QStringLiteral("sh600000"), QStringLiteral("qfq"), QStringLiteral("D"), list);
        benchmark::DoNotOptimize(list.Count());
    }
    if (list.Count() != 2500)
        state.SkipWithError("the cache did not read back");
}
BENCHMARK(BM_LoadCache2500)->Unit(benchmark::kMicrosecond);

QString FullDayReply() {
    QStringList lines;
    QTime t(9, 30);
    qint64 volume = 0;
    for (int i = 0; i < 242; ++i) {
        volume += 1000 + i * 7;
        lines << QStringLiteral("\"%1 %2 %3\"")
                     .arg(t.toString(QStringLiteral("HHmm")))
                     .arg(10.0 + (i % 40) * 0.01, 0, 'f', 2)
                     .arg(volume);
        t = t == QTime(11, 30) ? QTime(13, 0) : t.addSecs(60);
    }
    return QStringLiteral("TimeData={\"code\":0,\"msg\":\"\",\"data\":{\"sh600000\":{\"data\":{\"data\":[") +
           lines.join(QLatin1Char(',')) + QStringLiteral("],\"date\":\"20261211\"},\"qt\":{}}}}");
}

void BM_OneDayParseWithQuoteMerge(benchmark::State& state) {
    const QString reply = FullDayReply();
    TStockRec watched;
    watched.StockName = QStringLiteral("浦发银行");
    watched.YesterdayLastPrice = QStringLiteral("10.00");
    watched.CurrentPrice = QStringLiteral("10.39");
    watched.DealQtyEx = QStringLiteral("452000");
    watched.DealAmt = QStringLiteral("4.69亿");
    watched.Day = QStringLiteral("2026-12-11");
    watched.Time = QStringLiteral("15:00:03");
    TTimeDataList list;
    for (auto _ : state) {
        ParseTimeData(QStringLiteral("sh600000"), reply, list);
        // The watched record is copied under the watch list's lock, as the worker does.
        std::unique_ptr<TStockRec> copy;
        {
            std::lock_guard lock(WatchList().mutex());
            copy = std::make_unique<TStockRec>(watched);
        }
        MergeQuote(list, *copy, true);
        benchmark::DoNotOptimize(list.vp);
    }
}
BENCHMARK(BM_OneDayParseWithQuoteMerge)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
