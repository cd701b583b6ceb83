#pragma once
// `tickerly portfolio [--data-dir DIR] [--json]`: one round of quotes for the
// watch list of the data folder, then every Shanghai or Shenzhen security
// whose cost record holds a quantity: price, market value, the day's profit
// and the profit since bought (the grid's P_LAmt), and a total row.

#include <QString>
#include <QStringList>

class QTextStream;
struct TPortfolio;

struct TPortfolioOptions {
    QString dataDir;
    bool json = false;
};

bool ParsePortfolioArgs(const QStringList& args, TPortfolioOptions& options, QString& error);
// 1 when the folder is unusable or every request failed, else 0.
int RunPortfolioCommand(const TPortfolioOptions& options, QTextStream& out, QTextStream& err);

// {"Holdings":[{"StockID","StockName","BuyQry","CurrentPrice","YesterdayLastPrice",
// "MarketValue","DayProfit","P_LAmt"},...],"Total":{"MarketValue","DayProfit","P_LAmt"}};
// money to two decimals.
QByteArray PortfolioJson(const TPortfolio& portfolio);
QString PortfolioTable(const TPortfolio& portfolio);
