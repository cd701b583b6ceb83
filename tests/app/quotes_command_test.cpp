/*
 * Runs the built binary's quotes command as a child process and checks its JSON and table output,
 * its exit codes and its standard-error lines. Most tests point --data-dir at a fresh temporary
 * folder, and with no config.ini there the binary quotes from its simulated market. Other tests
 * write a [Hosts] section into config.ini to send requests to loopback servers that fail, return
 * huge error pages or answer without the quote asked for. The helpers find a record by StockID
 * regardless of case, turn amounts with 万 or 亿 suffixes into numbers and read fields as text,
 * because every record value is a JSON string.
 */
#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
using RunResult = TickerlyRun;

RunResult RunTickerlyBinary(const QStringList& args) {
    return RunTickerlyCommand(args);
}

// ASSERT_TRUE inside a void helper returns only from this helper, so the calling test keeps
// running if the file cannot be opened. The file is closed when the QFile is destroyed at the end
// of the helper.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Returns the first object whose StockID matches id regardless of case, so "SZ000001" on the
// command line and "sz000001" in a check find the same record. An empty object means no match, and
// callers test for that with isEmpty().
QJsonObject RecordOf(const QJsonArray& array, const QString& id) {
    for (const QJsonValue& v : array)
        if (v.toObject().value(QLatin1String("StockID")).toString().compare(id, Qt::CaseInsensitive) == 0)
            return v.toObject();
    return {};
}
} // namespace

// Without [Hosts] the binary serves itself from the built-in simulated market.
TEST(QuotesCommand, JsonHasEveryRequestedIdWithAPrice) {
    // Ids are given in mixed case to check that each one still comes back as a record.
    QTemporaryDir dir;
    const RunResult run = RunTickerlyBinary(
        {QStringLiteral("quotes"), QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path(),
         QStringLiteral("sh600030"), QStringLiteral("SZ000001"), QStringLiteral("hk00700")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Output that cannot be parsed gives an empty array, so the per-id checks below fail and print
    // the raw output.
    const QJsonArray array = QJsonDocument::fromJson(run.out).array();
    for (const char* id : {"sh600030", "sz000001", "hk00700"}) {
        const QJsonObject rec = RecordOf(array, QLatin1String(id));
        ASSERT_FALSE(rec.isEmpty()) << id << "\n" << run.out.toStdString();
        EXPECT_GT(rec.value(QLatin1String("CurrentPrice")).toString().toDouble(), 0.0) << id;
        EXPECT_TRUE(rec.contains(QLatin1String("StockName")));
    }
    // A successful run writes nothing to stderr.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

namespace {
// Turns a DealAmt text into a number. A trailing 亿 multiplies by 1e8 and a trailing 万 by 1e4, and
// the suffix is chopped before parsing. For example, "1.5万" gives 1.5 x 1e4 = 15000, and "320" has
// no suffix and stays 320. Text that does not parse gives 0.
double Amount(QString text) {
    const double unit = text.endsWith(QStringLiteral("亿"))   ? 1e8
                        : text.endsWith(QStringLiteral("万")) ? 1e4
                                                              : 1;
    if (unit > 1)
        text.chop(1);
    return text.toDouble() * unit;
}

QString Field(const QJsonObject& rec, const char* name) {
    return rec.value(QLatin1String(name)).toString();
}
} // namespace

// STAR Market lines count volumes in shares; the records count lots, as
// every other row does: amount / (lots x 100) is the average price.
TEST(QuotesCommand, StarMarketVolumesAreLotsAsEveryOtherRow) {
    QTemporaryDir dir;
    const RunResult run = RunTickerlyBinary(
        {QStringLiteral("quotes"), QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path(),
         QStringLiteral("sh688981"), QStringLiteral("sh688256"), QStringLiteral("sh600000")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(run.out).array();
    // sh600000 is outside the sh688 range, so the same check covers both kinds of row.
    for (const char* id : {"sh688981", "sh688256", "sh600000"}) {
        const QJsonObject rec = RecordOf(array, QLatin1String(id));
        ASSERT_FALSE(rec.isEmpty()) << id;
        // OutQty plus InQty is taken as the total volume in lots.
        const double lots = Field(rec, "OutQty").toDouble() + Field(rec, "InQty").toDouble();
        // Stops checking this id before the division if the volume is 100 lots or fewer.
        ASSERT_GT(lots, 100) << id;
        // For example, 2000 lots with DealAmt "1000万" give 1e7 / (2000 x 100) = 50.0. If the
        // volume were still counted in shares, the divisor would be 100 times too large and the
        // average 100 times too small, which falls outside the band checked below.
        const double average = Amount(Field(rec, "DealAmt")) / (lots * 100);
        // The average must lie within the day's low-to-high range, widened by 5 % on each side.
        EXPECT_GE(average, Field(rec, "LowPrice").toDouble() * 0.95) << id;
        EXPECT_LE(average, Field(rec, "TopPrice").toDouble() * 1.05) << id;
    }
}

// A delisted security's line has its fields in another order; a suspended
// one has no open, high, low or limits. Neither shows another field's text.
TEST(QuotesCommand, SuspendedAndDelistedSecuritiesShowNoPrices) {
    QTemporaryDir dir;
    const RunResult run =
        RunTickerlyBinary({QStringLiteral("quotes"), QStringLiteral("--json"), QStringLiteral("--data-dir"),
                           dir.path(), QStringLiteral("sz000003"), QStringLiteral("sz000004")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(run.out).array();
    // Both securities must show the previous close as the current price, a change of 0.00%, and
    // "-" for every price they lack.
    for (const char* id : {"sz000003", "sz000004"}) {
        const QJsonObject rec = RecordOf(array, QLatin1String(id));
        ASSERT_FALSE(rec.isEmpty()) << id;
        EXPECT_GT(Field(rec, "YesterdayLastPrice").toDouble(), 0) << id;
        EXPECT_EQ(Field(rec, "CurrentPrice"), Field(rec, "YesterdayLastPrice")) << id;
        EXPECT_EQ(Field(rec, "UpDown"), QStringLiteral("0.00%")) << id;
        for (const char* missing :
             {"TodayStartPrice", "TopPrice", "LowPrice", "TopLimitPrice", "DownLimitPrice"})
            EXPECT_EQ(Field(rec, missing), QStringLiteral("-")) << id << " " << missing;
    }
    // Only the length is checked: the time of sz000003 must be eight characters long.
    const QJsonObject pt = RecordOf(array, QStringLiteral("sz000003"));
    EXPECT_EQ(Field(pt, "Time").size(), 8) << Field(pt, "Time").toStdString();
    const QJsonObject gone = RecordOf(array, QStringLiteral("sz000004"));
    // The name must come out right even though this line's fields are in another order.
    EXPECT_EQ(Field(gone, "StockName"), QStringLiteral("国华退"));
    // This record has no day, time, P/E, volume or amount, and each of these shows "-".
    for (const char* missing : {"Day", "Time", "PERatio", "DealQty", "DealAmt"})
        EXPECT_EQ(Field(gone, missing), QStringLiteral("-")) << missing;

    // Runs the same id again without --json and reuses the data folder, so the table output is
    // checked as well.
    const RunResult table = RunTickerlyBinary(
        {QStringLiteral("quotes"), QStringLiteral("--data-dir"), dir.path(), QStringLiteral("sz000004")});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_FALSE(table.out.contains("::")) << table.out.toStdString();
}

TEST(QuotesCommand, WithoutIdsFetchesTheWatchListOfTheDataFolder) {
    QTemporaryDir dir;
    // The Stocks line holds sh600030 followed by the same UTF-8 name that BK lists. Only sh600030
    // is expected as a row, so that name must not be quoted as an id.
    WriteFile(dir.filePath(QStringLiteral("SelfStock.ini")),
              "[set]\nBK=\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n"
              "Stocks=sh600030,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n");
    const RunResult run =
        RunTickerlyBinary({QStringLiteral("quotes"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // SkipEmptyParts drops the empty piece after the trailing newline.
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString(); // header and one row
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("StockID")));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("sh600030")));
}

// Every request fails: each failure is one "tag: message" line, and the command says so and fails.
TEST(QuotesCommand, FailedRequestsGoToStandardError) {
    QTemporaryDir dir;
    // Default under [Hosts] sends every request to a loopback port, and the test expects each
    // request there to fail.
    WriteFile(dir.filePath(QStringLiteral("config.ini")), "[Hosts]\nDefault=http://127.0.0.1:1\n");
    const RunResult run =
        RunTickerlyBinary({QStringLiteral("quotes"), QStringLiteral("--json"), QStringLiteral("--data-dir"),
                           dir.path(), QStringLiteral("sh600030"), QStringLiteral("hk00700")});
    // Exit code 1 means the requests failed. Bad arguments use 2, as a later test checks.
    ASSERT_EQ(run.exitCode, 1);
    // Empty or unparsable output also gives size 0, so this only checks that no quote was printed.
    EXPECT_EQ(QJsonDocument::fromJson(run.out).array().size(), 0);
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two ids from two markets give one failure line per request, A-share first and Hong Kong
    // second, followed by the verdict line.
    ASSERT_EQ(lines.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("主线程A股: ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("主线程HK股: ")));
    EXPECT_EQ(lines[2], QStringLiteral("tickerly quotes: every request failed"));
}

// Hosts that answer every request with a 20 MB error page: stderr stays short,
// and the last line tells a partial answer from none.
TEST(QuotesCommand, HugeErrorRepliesGiveShortLinesAndTheRightStatus) {
    // This server answers every path with status 500 and a 20 MB body. The simulated market
    // started below answers normally.
    LoopbackServer failing;
    const std::string page(20 * 1024 * 1024, 'E');
    failing.server().Get(R"(.*)", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content(page, "text/html");
    });
    failing.start();
    MarketSimServer market;
    ASSERT_TRUE(market.start(0));
    // Each case gives the hosts config plus the expected exit code, JSON quote count and stderr
    // line count. When every host fails, two failure lines and the verdict make 3. When only
    // HongKong goes to the failing server, sh600030 is quoted. The hk00700 failure line and the
    // "no quote for hk00700" verdict then make 2, and the exit code is still 1.
    const struct {
        const char* name;
        QString hosts;
        int exitCode;
        int quotes;
        int errorLines;
    } cases[] = {
        {"all failing", QStringLiteral("Default=%1\n").arg(failing.baseUrl()), 1, 0, 3},
        {"Hong Kong failing",
         QStringLiteral("Default=%1\nHongKong=%2\n").arg(market.baseUrl(), failing.baseUrl()), 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Each case writes its own config.ini in a fresh folder, so hosts from one case never
        // carry over to the next.
        WriteFile(dir.filePath(QStringLiteral("config.ini")), "[Hosts]\n" + c.hosts.toUtf8());
        const RunResult run = RunTickerlyBinary({QStringLiteral("quotes"), QStringLiteral("--json"),
                                                 QStringLiteral("--data-dir"), dir.path(),
                                                 QStringLiteral("sh600030"), QStringLiteral("hk00700")});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(QJsonDocument::fromJson(run.out).array().size(), c.quotes) << run.out.toStdString();
        // Stderr must stay under 2048 bytes even though each error body is 20 MB.
        EXPECT_LT(run.err.size(), 2048);
        const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // left(2048) keeps the message short if this check fails.
        ASSERT_EQ(lines.size(), c.errorLines) << run.err.left(2048).toStdString();
        // The last line tells the two cases apart. A partial answer names the missing id, and no
        // answer at all says that every request failed.
        EXPECT_EQ(lines.last(), c.quotes ? QStringLiteral("tickerly quotes: no quote for hk00700")
                                         : QStringLiteral("tickerly quotes: every request failed"));
        if (c.quotes) {
            // In the partial case the only failure is the Hong Kong request, so its line comes
            // first and carries the HTTP status.
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("主线程HK股: HTTP/1.1 500")));
        }
    }
}

// A host that answers 200 without the quote asked for: the table shows
// nothing for it, so the command names the id and fails.
TEST(QuotesCommand, AnAnswerWithoutTheAskedQuoteFails) {
    // Default goes to the simulated market and Quote goes to a server whose body changes for each
    // case.
    MarketSimServer market;
    ASSERT_TRUE(market.start(0));
    // The handler reads body when a request arrives, so assigning it in the loop changes what the
    // next run receives.
    std::string body;
    LoopbackServer odd;
    odd.server().Get(R"(.*)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
    });
    odd.start();
    // An empty body, an HTML page, and a quote line for sh600000: none of them holds sh600030.
    const char* const bodies[] = {"", "<html>maintenance</html>", "v_sh600000=\"1~other~600000\";"};
    for (const char* b : bodies) {
        SCOPED_TRACE(b);
        body = b;
        QTemporaryDir dir;
        WriteFile(
            dir.filePath(QStringLiteral("config.ini")),
            QStringLiteral("[Hosts]\nDefault=%1\nQuote=%2\n").arg(market.baseUrl(), odd.baseUrl()).toUtf8());
        const RunResult run =
            RunTickerlyBinary({QStringLiteral("quotes"), QStringLiteral("--data-dir"), dir.path(),
                               QStringLiteral("sh600030"), QStringLiteral("hk00700")});
        // The exit code is 1 even though hk00700 appears in the output, because one missing id is
        // enough to fail the command.
        EXPECT_EQ(run.exitCode, 1);
        const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), QStringLiteral("tickerly quotes: no quote for sh600030"));
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(QStringLiteral("hk00700"), Qt::CaseInsensitive))
            << run.out.toStdString();
    }
}

// Each case is a malformed call: an unknown option, --data-dir without a value, an id containing a
// letter, a non-numeric port for sim, and an unknown command. Each must exit with 2, print usage
// on stderr and leave stdout empty.
TEST(QuotesCommand, BadArgumentsPrintUsageAndExitTwo) {
    const QStringList cases[] = {
        {QStringLiteral("quotes"), QStringLiteral("--bogus")},
        {QStringLiteral("quotes"), QStringLiteral("--data-dir")},
        {QStringLiteral("quotes"), QStringLiteral("sh60003x")},
        {QStringLiteral("sim"), QStringLiteral("--port"), QStringLiteral("http")},
        {QStringLiteral("frobnicate")},
    };
    for (const QStringList& args : cases) {
        const RunResult run = RunTickerlyBinary(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Usage: tickerly")) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(QuotesCommand, HelpAndVersion) {
    const RunResult help = RunTickerlyBinary({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("tickerly quotes"));
    const RunResult version = RunTickerlyBinary({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // TICKERLY_VERSION is joined to "tickerly " as adjacent string literals at compile time.
    // trimmed() drops the trailing newline before the comparison.
    EXPECT_EQ(version.out.trimmed(), QByteArray("tickerly " TICKERLY_VERSION));
}
