// Reading one page of the new-listings table: 50 rows as the service sends them.

#include "core/info/NewStock.h"

#include <QDate>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Builds a page with 4,000 filler characters before the table and 2,000 after, so the parser has
// to find the table inside surrounding markup. The table has a header row, then `rows` data rows,
// each with a market, a linked code, a linked name, eight numeric cells and a date.
QString ListingsPage(int rows) {
    QString html =
        QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><div class=\"nav\">") +
        QString(4000, u'x') +
        QStringLiteral("</div><TABLE CLASS='TABLE_DATA'>\n<TR><TH>市场</TH><TH>代码</TH><TH>名称</TH>"
                       "<TH>发行价</TH><TH>上市日</TH></TR>\n");
    const QDate first(2026, 12, 1);
    for (int i = 0; i < rows; ++i) {
        // Codes step by 7 from 600000, so each row's code is distinct: row 2 gets 600014.
        const QString code = QString::number(600000 + i * 7);
        const QString link = QStringLiteral("<a href=\"/quote_%1.html\" target=\"_blank\">").arg(code);
        html += QStringLiteral("<TR><TD>沪市A股</TD><TD>") + link + code + QStringLiteral("</a></TD><TD>") +
                link + QStringLiteral("<nobr>新股样本(退)</nobr></a></TD>");
        // Cells 4 to 11 hold cell*13+i followed by ".25": row 0, cell 4 gives "52.25".
        for (int cell = 4; cell <= 11; ++cell)
            html += QStringLiteral("<TD>%1.25</TD>").arg(cell * 13 + i);
        // Each row's date is three days earlier than the row before, so row 10 lies 30 days before
        // the first date and the dates run newest first.
        html += QStringLiteral("<TD>") + first.addDays(-i * 3).toString(QStringLiteral("yyyyMMdd")) +
                QStringLiteral("</TD></TR>\n");
    }
    return html + QStringLiteral("</TABLE><div class=\"foot\">") + QString(2000, u'y') +
           QStringLiteral("</div></body></html>");
}

void BM_ParseListingsPage50(benchmark::State& state) {
    const QString page = ListingsPage(50);
    // The tagger answers "---" for every code, so no pool lookup adds to the timing.
    const TPoolTagger noPools = [](const QString&) { return QStringLiteral("---"); };
    for (auto _ : state) {
        TNewStockPage read =
            ParseNewStockPage(page, QStringLiteral("20261213"), QStringLiteral("20241213"), noPools);
        benchmark::DoNotOptimize(read);
        // The check sits inside the loop, so a parse that drops any row fails the run instead of
        // reporting a fast but wrong time.
        if (read.Items.size() != 50)
            state.SkipWithError("a row was lost");
    }
    state.SetLabel("one page of 50 rows; target <= 1 ms");
}
BENCHMARK(BM_ParseListingsPage50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
