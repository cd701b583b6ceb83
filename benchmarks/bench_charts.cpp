// The chart renderers at the chart window's size, 702 x 379: a full K-line
// paint (120 visible bars, the five averages, the MACD pane), a full intraday
// paint of one and of five days, and a cursor move, which repaints only the
// top layer. Goals in a Release build: 3 ms a paint, 0.5 ms a cursor move.
#include "core/charts/SeriesLoad.h"
#include "support/TestSupport.h"
#include "ui/charts/DayKLineObj.h"
#include "ui/charts/RollBar.h"
#include "ui/charts/TimeKLineObj.h"

#include <QDate>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// Every chart in this file is laid out inside this one rectangle, so the paint and cursor timings
// all come from the same pixel area.
const QRect kWindow(0, 0, 702, 379);

// Index 0 is the newest bar and each later index is one calendar day earlier. Prices follow two
// sine waves around 10, and high and low sit 0.15 beyond the body. For example, i = 0 gives o = c
// = 10, h = 10.15, l = 9.85. UpdateIndicators runs once on the finished list.
TDayDataList Bars(int count) {
    TDayDataList list;
    QDate day(2026, 12, 11);
    for (int i = 0; i < count; ++i) {
        TDayData b;
        const double base = 10 + 2 * std::sin(i / 9.0) + 0.3 * std::sin(i * 1.7);
        b.d = day.addDays(-i).toString(QStringLiteral("yyyyMMdd"));
        b.o = base;
        b.c = base + 0.2 * std::sin(i * 2.3);
        b.h = std::max(b.o, b.c) + 0.15;
        b.l = std::min(b.o, b.c) - 0.15;
        // Volume repeats every 50 bars. For example, i = 3 gives 100000 + 37 * 3 * 1000 = 211000.
        b.v = 100000 + 37 * (i % 50) * 1000;
        list.Append(b);
    }
    list.StockName = QStringLiteral("浦发银行");
    list.TotalV = 1000000000;
    UpdateIndicators(list);
    return list;
}

TTimeDataList Minutes(int days) {
    TTimeDataList list;
    qint64 total = 0;
    for (int i = 0; i < days * kDaySlots; ++i) {
        TTimeData s;
        const int slot = i % kDaySlots;
        // Slots 0 to 120 run from 09:30 to 11:30, and slot 121 starts again at 13:00. For example,
        // slot 130 gives 13 * 60 + 9 = 13:09.
        const int minutes = slot <= 120 ? 9 * 60 + 30 + slot : 13 * 60 + slot - 121;
        // The day index fills a single digit, so day 0 at slot 0 reads "202612100930". This works
        // for up to ten days.
        s.t = QStringLiteral("2026121%1%2%3")
                  .arg(i / kDaySlots)
                  .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                  .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        s.Ini = true;
        s.p = 10 + 0.3 * std::sin(i / 17.0);
        s.cv = 1000 + 13 * (i % 40);
        total += s.cv;
        // v is the running total of every cv so far, while cv is the volume of each single minute.
        s.v = total;
        s.vp = 10 + 0.1 * std::sin(i / 30.0);
        list.Append(s);
    }
    list.FStockID = QStringLiteral("sh600000");
    list.FStockName = QStringLiteral("浦发银行");
    // The shape is chosen by the same test as the SetShapType call in BM_IntradayPaint, so data
    // and chart agree on one day versus five.
    list.ShapeType = days == 5 ? QStringLiteral("5") : QStringLiteral("T");
    list.FLastPrice = 10;
    list.FC = 10.1;
    return list;
}

void BM_KLinePaint(benchmark::State& state) {
    ScopedDataDir dir;
    TDayKLineObj chart(RollBarHandleImage());
    chart.SaveRangeOnDestroy = false;
    chart.SetIndexType(QStringLiteral("Macd"));
    chart.SetRecBorder(kWindow);
    // Bars 0 to 119 are asked for, which gives the 120 visible bars out of the 400 loaded below.
    // The bars counter reports how many the chart actually kept in view.
    chart.DayRangeChange(0, 119);
    chart.AllDataChange(Bars(400));
    for (auto _ : state)
        chart.PaintAll();
    state.counters["bars"] = chart.DayDataLst().ActEndDay() - chart.DayDataLst().StartDay() + 1;
}
BENCHMARK(BM_KLinePaint)->Unit(benchmark::kMillisecond);

void BM_IntradayPaint(benchmark::State& state) {
    ScopedDataDir dir;
    const int days = int(state.range(0));
    TTimeKLineObj chart;
    chart.SetShapType(days == 5 ? QStringLiteral("5") : QStringLiteral("T"));
    chart.SetBorderRec(kWindow);
    chart.AllDataChange(Minutes(days));
    for (auto _ : state)
        chart.PaintAll();
}
BENCHMARK(BM_IntradayPaint)->Arg(1)->Arg(5)->ArgName("days")->Unit(benchmark::kMillisecond);

void BM_KLineCursorMove(benchmark::State& state) {
    ScopedDataDir dir;
    TDayKLineObj chart(RollBarHandleImage());
    chart.SaveRangeOnDestroy = false;
    chart.SetRecBorder(kWindow);
    chart.DayRangeChange(0, 119);
    chart.AllDataChange(Bars(400));
    chart.SetDesign(true);
    const TDayDataList& d = chart.DayDataLst();
    const int y = chart.Rects().ClientP.y() + 20;
    // The cursor alternates between bar 5 and bar 60, 20 pixels below the client top. No two moves
    // in a row land on the same bar. These positions exist only after AllDataChange has laid the
    // bars out.
    const int xs[2] = {d[5].Pth.x(), d[60].Pth.x()};
    int n = 0;
    for (auto _ : state)
        chart.MouseMove({}, xs[++n % 2], y);
}
BENCHMARK(BM_KLineCursorMove)->Unit(benchmark::kMicrosecond);

void BM_IntradayCursorMove(benchmark::State& state) {
    ScopedDataDir dir;
    TTimeKLineObj chart;
    chart.SetBorderRec(kWindow);
    chart.AllDataChange(Minutes(1));
    chart.SetDesign(true);
    const TTimeDataList& d = chart.DataLst();
    const int y = chart.Rects().ClientP.y() + 20;
    // Minute 20 falls in the morning session and minute 180 in the afternoon, so the cursor jumps
    // across the midday gap every move.
    const int xs[2] = {d[20].P1.x(), d[180].P1.x()};
    int n = 0;
    for (auto _ : state)
        chart.MouseMove({}, xs[++n % 2], y);
}
BENCHMARK(BM_IntradayCursorMove)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only a GUI application is created, without widgets, on the offscreen platform unless
    // QT_QPA_PLATFORM was already set.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
