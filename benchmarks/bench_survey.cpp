// The company survey's areas drawn after their replies arrived: the events
// area with 50 events, and the revenue/profit chart with 40 quarterly reports
// (some of them losses), both measured through the font engine.
// Goal in a Release build: 2 ms an area.
#include "ui/info/SurveyAreas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPageWidth = 661;

QList<TSurveyEvent> FiftyEvents() {
    QList<TSurveyEvent> events;
    const QString content =
        QStringLiteral("公司拟以每10股派发现金红利3.5元（含税），股权登记日后的次一交易日为除息日，"
                       "本次利润分配以方案实施前的公司总股本为基数。");
    for (int i = 0; i < 50; ++i)
        events.append({QStringLiteral("2024-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                       i % 3 ? QStringLiteral("分红") : QStringLiteral("增减持计划"),
                       content.repeated(1 + i % 3)});
    return events;
}

QList<TMapCol> FortyReports() {
    static const char* const quarters[] = {"03-31", "06-30", "09-30", "12-31"};
    QList<TMapCol> chart;
    for (int i = 0; i < 40; ++i) {
        TMapCol c;
        c.year = 2025 - i / 4;
        c.quarter = QLatin1String(quarters[3 - i % 4]);
        c.Amt = (i % 7 == 3 ? -1 : 1) * (1'000'000'000LL + 37'000'000LL * i);
        chart.append(c);
    }
    return chart;
}

void BM_SurveyEventsPaint(benchmark::State& state) {
    const auto measurer = FontWrappingTextMeasurer();
    const TSurveyText text{*measurer, SurveyFont(), SurveyRowHeight(*measurer, SurveyFont())};
    const QList<TSurveyEvent> events = FiftyEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintSurveyEvents(text, events, kPageWidth));
}
BENCHMARK(BM_SurveyEventsPaint)->Unit(benchmark::kMillisecond);

void BM_SurveyIncomeMapPaint(benchmark::State& state) {
    const auto measurer = FontWrappingTextMeasurer();
    const TSurveyText text{*measurer, SurveyFont(), SurveyRowHeight(*measurer, SurveyFont())};
    const QList<TMapCol> chart = FortyReports();
    QImage image(kPageWidth, 110, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        benchmark::DoNotOptimize(PaintSurveyIncomeMap(image, text, chart, 2));
}
BENCHMARK(BM_SurveyIncomeMapPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
