// The board windows' costs: parsing a 1,000-row sector members reply (goal
// 2 ms), parsing a 50-row ranking page and swapping it into the table (goal
// 0.5 ms), and one paint of the ranking table, 50 rows of 15 columns (goal
// 3 ms a frame). Goals hold for a Release build.
#include "core/boards/BoardColumns.h"
#include "core/boards/BoardReplies.h"
#include "core/boards/ListRecords.h"
#include "core/settings/Settings.h"
#include "ui/boards/QuillGrid.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QString Price(int i, int salt) {
    return QString::number(5 + ((i * 37 + salt * 11) % 900) / 100.0, 'f', 2);
}

// A members reply in the list service's form, one object per member.
QString MembersReply(int rows) {
    QString diff;
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            diff += QLatin1Char(',');
        diff += QStringLiteral(
                    "{\"f2\":%1,\"f3\":%2,\"f8\":%3,\"f12\":\"%4\",\"f13\":%5,\"f14\":\"证券%6\",\"f18\":%7}")
                    .arg(Price(i, 0), QString::number((i % 21 - 10) * 0.37, 'f', 2),
                         QString::number(i % 13 * 0.21, 'f', 2), QStringLiteral("%1").arg(600000 + i),
                         QString::number(i % 2), QString::number(i), Price(i, 1));
    }
    return QStringLiteral(
               "jQuery112304824417925658613_1608627913125({\"rc\":0,\"data\":{\"total\":%1,\"diff\":[%2]}});")
        .arg(rows)
        .arg(diff);
}

QString RankingReply(int rows, int salt) {
    QString diff;
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            diff += QLatin1Char(',');
        diff += QStringLiteral(
                    "{\"f1\":2,\"f2\":%1,\"f3\":%2,\"f4\":0.31,\"f5\":%3,\"f6\":%4,\"f7\":4.12,\"f8\":1.27,"
                    "\"f9\":23.5,\"f10\":1.05,\"f12\":\"%5\",\"f13\":%6,\"f14\":\"证券%7\",\"f15\":%8,"
                    "\"f16\":%9,\"f17\":9.9,\"f18\":9.8,\"f20\":123456789,\"f21\":98765432,\"f22\":0.1,"
                    "\"f23\":2.1,\"f24\":5.5,\"f25\":12.3,\"f11\":0.2,\"f62\":-12345,\"f128\":\"-\","
                    "\"f136\":\"-\",\"f115\":30.1,\"f152\":2}")
                    .arg(Price(i, salt), QString::number((i % 21 - 10) * 0.97, 'f', 2),
                         QString::number(100000 + i * 37), QString::number(123456789.0 + i * 1000, 'f', 0),
                         QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QString::number(i % 2),
                         QString::number(i), Price(i, salt + 1), Price(i, salt + 2));
    }
    return QStringLiteral("jQuery1124_1649({\"rc\":0,\"data\":{\"total\":5000,\"diff\":[%1]}});").arg(diff);
}

// As the members window does it: each reply is parsed into a list of its
// own and swapped in, and the rows shown before are freed. (Freeing every
// row each round instead leaves the heap empty, and the C library hands its
// top back to the system and faults it in again on the next round.)
void BM_ParseMembers1000(benchmark::State& state) {
    const QString reply = MembersReply(1000);
    TDataLst shown;
    for (auto _ : state) {
        TDataLst list;
        ParseBKStocks(reply, false, list);
        shown.Swap(list);
        benchmark::DoNotOptimize(shown.Count());
    }
}
BENCHMARK(BM_ParseMembers1000)->Unit(benchmark::kMillisecond);

struct RankingTable {
    TDataLst data;
    TQuillGrid grid{nullptr, &data, 0, 0, 960, 1100, false};

    RankingTable() {
        grid.SetLoading(true);
        for (const TBoardColumn& c : AListColumns(true))
            grid.AddColumn(c);
        grid.SetLoading(false);
    }
};

void BM_ParseAndSwapRankingPage50(benchmark::State& state) {
    RankingTable table;
    const QString replies[2] = {RankingReply(50, 0), RankingReply(50, 7)};
    int n = 0;
    for (auto _ : state) {
        TDataLst page;
        int total = 0;
        ParseAList(replies[++n % 2], false, page, &total);
        table.data.Swap(page);
        table.grid.RefleshRows();
    }
}
BENCHMARK(BM_ParseAndSwapRankingPage50)->Unit(benchmark::kMillisecond);

void BM_PaintRanking50x15(benchmark::State& state) {
    RankingTable table;
    const bool moving = state.range(0) != 0;
    const QString replies[2] = {RankingReply(50, 0), RankingReply(50, 7)};
    TDataLst page;
    ParseAList(replies[0], false, page);
    table.data.Swap(page);
    table.grid.RefleshRows();
    int n = 0;
    for (auto _ : state) {
        if (moving) {
            state.PauseTiming();
            TDataLst next;
            ParseAList(replies[++n % 2], false, next);
            table.data.Swap(next);
            table.grid.RefleshRows();
            state.ResumeTiming();
        }
        table.grid.PaintMap(false);
    }
    state.counters["rows"] = table.grid.ShowRows();
}
BENCHMARK(BM_PaintRanking50x15)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
