/*
 * Runs the portfolio command: after the folder is prepared, one quote cycle fetches the watch
 * list, and the fetched records become a TPortfolio while the watch list's mutex is held. The
 * portfolio is printed either as indented JSON or as an aligned text table that ends in a 合计 row.
 * Money goes through Money (RoundHalfEven to 2 places) for JSON and MoneyText (FormatPrice with 2)
 * for the table. Failure reports are drained only after the output and written to err one capped
 * line each.
 */
#include "app/PortfolioCommand.h"

#include "app/ChartCommandSetup.h"
#include "app/CommandOptions.h"
#include "app/OneQuoteCycle.h"
#include "app/QuotesOutput.h"
#include "app/SimulatedMarket.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/quote/Portfolio.h"
#include "core/quote/StockRec.h"
#include "core/util/NumberRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <mutex>

namespace {
double Money(double x) {
    return RoundHalfEven(x, 2);
}

QString MoneyText(double x) {
    return FormatPrice(2, x);
}

QJsonObject Totals(const TPortfolio& p) {
    return {{QStringLiteral("MarketValue"), Money(p.MarketValue)},
            {QStringLiteral("DayProfit"), Money(p.DayProfit)},
            {QStringLiteral("P_LAmt"), Money(p.P_LAmt)}};
}
} // namespace

bool ParsePortfolioArgs(const QStringList& args, TPortfolioOptions& options, QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        // TakeCommonOption returns false for anything that is not a common option, and portfolio
        // has no arguments of its own, so every other argument is refused.
        if (!TakeCommonOption(args, i, options.dataDir, options.json, error)) {
            error = QStringLiteral("unknown option ") + args[i];
            return false;
        }
        // A recognised option can still leave an error message, for example when its value is bad,
        // and that ends parsing.
        if (!error.isEmpty())
            return false;
    }
    return true;
}

QByteArray PortfolioJson(const TPortfolio& portfolio) {
    QJsonArray rows;
    for (const THolding& h : portfolio.Rows)
        rows.append(QJsonObject{{QStringLiteral("StockID"), h.StockID},
                                {QStringLiteral("StockName"), h.StockName},
                                {QStringLiteral("BuyQry"), h.Qty},
                                {QStringLiteral("CurrentPrice"), h.Price},
                                {QStringLiteral("YesterdayLastPrice"), h.PrevClose},
                                {QStringLiteral("MarketValue"), Money(h.MarketValue)},
                                {QStringLiteral("DayProfit"), Money(h.DayProfit)},
                                {QStringLiteral("P_LAmt"), Money(h.P_LAmt)}});
    // The total is rounded from the portfolio's own figures, not summed from the rounded row
    // values.
    const QJsonObject o{{QStringLiteral("Holdings"), rows}, {QStringLiteral("Total"), Totals(portfolio)}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString PortfolioTable(const TPortfolio& portfolio) {
    std::vector<QStringList> rows;
    // The header row goes into `rows`, so AlignedTable sizes each column to fit its title as well.
    rows.push_back({QStringLiteral("StockID"), QStringLiteral("StockName"), QStringLiteral("BuyQry"),
                    QStringLiteral("CurrentPrice"), QStringLiteral("MarketValue"),
                    QStringLiteral("DayProfit"), QStringLiteral("P_LAmt")});
    for (const THolding& h : portfolio.Rows)
        rows.push_back({h.StockID, h.StockName, QString::number(h.Qty), ShortestDecimal(h.Price),
                        MoneyText(h.MarketValue), MoneyText(h.DayProfit), MoneyText(h.P_LAmt)});
    // With no holdings, the table is just the header and this row.
    rows.push_back({QStringLiteral("合计"), QString(), QString(), QString(), MoneyText(portfolio.MarketValue),
                    MoneyText(portfolio.DayProfit), MoneyText(portfolio.P_LAmt)});
    return AlignedTable(rows);
}

int RunPortfolioCommand(const TPortfolioOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareChartCommand(QStringLiteral("portfolio"), options.dataDir, err))
        return 1;
    // Lives until the function returns, so a simulated market it starts serves the whole cycle.
    TSimulatedMarket simulator;
    // The ids are read once, so the fetch and the lookup below use the same list.
    const QString ids = WatchListFetchList();
    RunOneQuoteCycle(ids);
    bool receivedAny = false;
    TPortfolio portfolio;
    {
        // The records point into the shared watch list, so PortfolioOf must finish reading them
        // before the lock is released.
        std::lock_guard lock(WatchList().mutex());
        const QList<const TStockRec*> records = FetchedRecords(ids);
        // This counts any fetched record, whether or not it has a holding.
        receivedAny = !records.isEmpty();
        portfolio = PortfolioOf(records);
    }
    out << (options.json ? QString::fromUtf8(PortfolioJson(portfolio)) : PortfolioTable(portfolio));
    out.flush();
    const QList<TErrMsg> failures = ErrorReportQueue::instance().drain();
    for (const TErrMsg& report : failures)
        err << CapRunLogLine(report.Where + QStringLiteral(": ") + report.Msg) << "\n";
    // A partial failure still exits 0. For example, three ids with one report and two records
    // gives 0. An empty watch list with no reports also gives 0.
    if (!receivedAny && !failures.isEmpty()) {
        err << "tickerly portfolio: every request failed\n";
        return 1;
    }
    return 0;
}
