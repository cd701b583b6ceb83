// `tickerly portfolio` against the built-in simulated market: the held
// securities of the watch list with their figures and totals, the profit
// since bought as the quotes (the grid's records) give it, and the table.
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Runs the built program's portfolio command against its simulated market, using a watch list and
// holdings file the test writes. WriteHoldings fills SelfStock.ini and StockInfo.ini so that only
// two entries count as holdings. The tests check each row's market value and day profit against
// that row's own price fields, and the totals against the sum of the rows. They also check that
// the table's P_LAmt text matches what the quotes command gives for the same security, and cover
// an empty data directory and refused arguments.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    // ASSERT returns only from this helper, so a failed open leaves the calling test running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// sz000001 and sh600000 are held; sh600036 has no quantity, hk00700 is not an
// A-share, sh601398 is held but not watched.
void WriteHoldings(const QTemporaryDir& dir) {
    // Every Stocks entry carries the same escaped board name after its comma, and BK lists that
    // name once.
    WriteFile(dir.filePath(QStringLiteral("SelfStock.ini")),
              "[set]\nBK=\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n"
              "Stocks=sz000001,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;"
              "sh600036,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;"
              "hk00700,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;"
              "sh600000,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97\n");
    // BuyQry of '-' stands for no quantity; sz000001 alone has a SelPrice, 12, while the others
    // have '-'.
    WriteFile(dir.filePath(QStringLiteral("StockInfo.ini")),
              "[sz000001]\nBuyPrice=10\nSelPrice=12\nBuyQry=1000\n"
              "[sh600000]\nBuyPrice=8\nSelPrice=-\nBuyQry=300\n"
              "[sh600036]\nBuyPrice=30\nSelPrice=-\nBuyQry=-\n"
              "[hk00700]\nBuyPrice=300\nSelPrice=-\nBuyQry=100\n"
              "[sh601398]\nBuyPrice=5\nSelPrice=-\nBuyQry=100\n");
}

double Number(const QJsonObject& o, const char* name) {
    return o.value(QLatin1String(name)).toDouble();
}
} // namespace

TEST(PortfolioCommand, HeldSecuritiesWithTheirFiguresAndTotals) {
    QTemporaryDir dir;
    WriteHoldings(dir);
    const TickerlyRun run = RunTickerlyCommand(
        {QStringLiteral("portfolio"), QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    const QJsonArray rows = o.value(QLatin1String("Holdings")).toArray();
    // Only the two held, watched A-shares remain, in watch-list order: sz000001, then sh600000.
    ASSERT_EQ(rows.size(), 2) << run.out.toStdString();
    const char* ids[] = {"sz000001", "sh600000"};
    const int qty[] = {1000, 300};
    double value = 0, day = 0, profit = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r.value(QLatin1String("StockID")).toString(), QLatin1String(ids[i]));
        EXPECT_FALSE(r.value(QLatin1String("StockName")).toString().isEmpty());
        EXPECT_EQ(r.value(QLatin1String("BuyQry")).toInt(), qty[i]);
        const double price = Number(r, "CurrentPrice");
        const double prev = Number(r, "YesterdayLastPrice");
        ASSERT_GT(price, 0);
        ASSERT_GT(prev, 0);
        // The 0.006 tolerance lets each figure be rounded to the cent.
        EXPECT_NEAR(Number(r, "MarketValue"), qty[i] * price, 0.006);
        EXPECT_NEAR(Number(r, "DayProfit"), qty[i] * (price - prev), 0.006);
        value += Number(r, "MarketValue");
        day += Number(r, "DayProfit");
        profit += Number(r, "P_LAmt");
    }
    // Sold at the planned 12: 12,000 - 10,000 less the 5-yuan least commission
    // on each side; the stamp tax on the selling commission rounds to nothing
    // and Shenzhen has no transfer fee.
    EXPECT_NEAR(Number(rows[0].toObject(), "P_LAmt"), 1990, 1e-9);
    const QJsonObject total = o.value(QLatin1String("Total")).toObject();
    // Totals may differ from the sum of the rows by up to 0.011, which covers cent rounding on two
    // rows.
    EXPECT_NEAR(Number(total, "MarketValue"), value, 0.011);
    EXPECT_NEAR(Number(total, "DayProfit"), day, 0.011);
    EXPECT_NEAR(Number(total, "P_LAmt"), profit, 0.011);
}

// The profit since bought is the one the quotes (the grid's records) carry.
TEST(PortfolioCommand, ProfitSinceBoughtIsTheQuotesP_LAmt) {
    QTemporaryDir dir;
    WriteHoldings(dir);
    // The quotes command for sz000001 gives P_LAmt as text; the portfolio line for sz000001 must
    // end with that same text.
    const TickerlyRun quotes =
        RunTickerlyCommand({QStringLiteral("quotes"), QStringLiteral("--data-dir"), dir.path(),
                            QStringLiteral("--json"), QStringLiteral("sz000001")});
    ASSERT_EQ(quotes.exitCode, 0) << quotes.err.toStdString();
    const QString gridText = QJsonDocument::fromJson(quotes.out)
                                 .array()
                                 .at(0)
                                 .toObject()
                                 .value(QLatin1String("P_LAmt"))
                                 .toString();
    const TickerlyRun run =
        RunTickerlyCommand({QStringLiteral("portfolio"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString(); // header, two holdings, total
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("StockID"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("sz000001")));
    // endsWith ties the table's last column to the quotes' P_LAmt, so both commands must produce
    // the same figure and formatting.
    EXPECT_TRUE(lines[1].endsWith(gridText)) << lines[1].toStdString() << " vs " << gridText.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("合计"))) << lines[3].toStdString();
}

TEST(PortfolioCommand, NoHoldingIsAnEmptyListAndBadArgumentsAreRefused) {
    QTemporaryDir dir;
    // An empty data directory has no watch list; the command must still exit 0 with an empty
    // Holdings array and a zero total.
    const TickerlyRun run = RunTickerlyCommand(
        {QStringLiteral("portfolio"), QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(o.value(QLatin1String("Holdings")).toArray().isEmpty());
    EXPECT_EQ(Number(o.value(QLatin1String("Total")).toObject(), "MarketValue"), 0);

    // A positional code is refused with exit 2 and the usage text, and --help must print the
    // portfolio synopsis to standard output.
    const TickerlyRun bad = RunTickerlyCommand({QStringLiteral("portfolio"), QStringLiteral("sh600000")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("Usage: tickerly")) << bad.err.toStdString();
    const TickerlyRun help = RunTickerlyCommand({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("tickerly portfolio [--data-dir DIR] [--json]"));
}
