// The company survey's areas drawn after their replies arrived: the events
// area with 50 events, and the revenue/profit chart with 40 quarterly reports
// (some of them losses), both measured through the font engine.
// Goal in a Release build: 2 ms an area.
#include "OffscreenBenchmarkMain.h"
#include "ui/info/SurveyAreas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kPageWidth = 661;

// Events as the service words them: the company's name and one sentence.
QList<TSurveyEvent> FiftyEvents() {
    static const char* const kinds[][2] = {
        {"增减持计划", "公司控股股东拟在未来六个月内通过集中竞价方式增持公司股份。"},
        {"业绩预告", "公司预计本报告期归属于上市公司股东的净利润同比变动幅度在合理区间内。"},
        {"股东大会", "公司将召开年度股东大会,审议利润分配方案及董事会换届等议案。"},
        {"分红", "公司实施权益分派,每10股派发现金红利,股权登记日后除息。"},
        {"限售解禁", "公司首次公开发行前已发行的部分股份将解除限售并上市流通。"},
        {"重大合同", "公司与客户签订重大销售合同,合同金额占上一年度营业收入的较大比例。"},
    };
    QList<TSurveyEvent> events;
    for (int i = 0; i < 50; ++i) {
        const auto& kind = kinds[i % 6];
        events.append({QStringLiteral("2024-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                       QString::fromUtf8(kind[0]), QStringLiteral("浦发银行") + QString::fromUtf8(kind[1])});
    }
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
    return RunOffscreenBenchmarks(argc, argv);
}
