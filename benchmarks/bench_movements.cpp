// The all-day movements: parsing a day of 5,000 movements with both count
// tables, and writing 5,000 detail rows as an .xlsx (no dialog, no opening).

#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualReplies.h"
#include "core/boards/UnusualSheet.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kMovements = 5000;
// Twelve kinds are cycled by k, so each kind appears 416 or 417 times in the 5,000 movements.
const int kTypes[] = {8201, 8202, 8193, 4, 32, 64, 8204, 8203, 8194, 8, 16, 128};

// 5,000 movements of 800 securities, each kind's number in its own form.
QString DayReply() {
    QString text = QStringLiteral("jQuery112309937227188113224_1608800266379({\"data\":{\"allstock\":[");
    for (int k = 0; k < kMovements; ++k) {
        const int type = kTypes[k % std::size(kTypes)];
        // Four of the kinds carry a whole share count, 100*(k+7). The rest carry a six-decimal
        // fraction, so both number forms get parsed.
        const bool shares = type == 8193 || type == 8194 || type == 64 || type == 128;
        const int second = 34200 + k * 3;
        // Seconds start at 34200 and step by 3, packed as HHMMSS: k=0 gives 34200 s → 93000, and
        // k=4999 gives 49197 s → 133957.
        const int tm = (second / 3600) * 10000 + (second / 60 % 60) * 100 + second % 60;
        if (k > 0)
            text += QLatin1Char(',');
        // The code cycles over 600000+k%800, so 200 securities appear seven times and 600 appear
        // six times. The "m" value alternates between 0 and 1.
        text +=
            QStringLiteral("{\"tm\":%1,\"c\":\"%2\",\"m\":%3,\"n\":\"证券%4\",\"t\":%5,\"i\":%6}")
                .arg(tm)
                .arg(600000 + k % 800)
                .arg(k % 2)
                .arg(k % 800)
                .arg(type)
                .arg(shares ? QString::number(100 * (k + 7)) : QString::number(0.0123 + k * 1e-6, 'f', 6));
    }
    return text + QStringLiteral("]}})");
}

void BM_ParseAllDayWithCounts(benchmark::State& state) {
    const QString reply = DayReply();
    for (auto _ : state) {
        // The rows are fresh on each pass, so the counts never include an earlier pass.
        TDataLst rows;
        ParseUnusual(reply, false, rows);
        const TYDCountTables counts = CountMovements(rows);
        benchmark::DoNotOptimize(counts.Bullish.size());
    }
}
BENCHMARK(BM_ParseAllDayWithCounts)->Unit(benchmark::kMillisecond);

void BM_ExportDetailRows(benchmark::State& state) {
    TDataLst rows;
    // Parsing and building the sheet happen once, outside the loop, so only the .xlsx write is
    // timed.
    ParseUnusual(DayReply(), false, rows);
    TSheetTable sheet;
    sheet.Title = QStringLiteral("全天异动明线");
    sheet.Columns = {{QStringLiteral("时间"), 102},
                     {QStringLiteral("股票名称"), 117},
                     {QStringLiteral("类型"), 120},
                     {QStringLiteral("数量"), 124},
                     {QStringLiteral("方向"), 74}};
    // Each detail row takes four record values by key, and the direction is turned into a word
    // from the "Way" value.
    for (const auto& rec : rows)
        sheet.Rows.push_back({rec->Value(QStringLiteral("Time")), rec->Value(QStringLiteral("StockName")),
                              rec->Value(QStringLiteral("UnUsualType")),
                              rec->Value(QStringLiteral("UnUsualQry")),
                              UnusualDirectionWord(rec->Value(QStringLiteral("Way")))});
    QTemporaryDir dir;
    // Every pass writes the same path inside the temporary folder. The folder and the file are
    // removed when the benchmark returns.
    const QString path = dir.filePath(QStringLiteral("day.xlsx"));
    for (auto _ : state) {
        QString error;
        // A failed write reports the writer's own error text and stops the benchmark.
        if (!WriteSheetXlsx(path, sheet, error))
            state.SkipWithError(error.toUtf8().constData());
    }
}
BENCHMARK(BM_ExportDetailRows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
