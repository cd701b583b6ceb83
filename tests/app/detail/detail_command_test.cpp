// tickerly detail end to end: against the built-in simulated market, against
// a quote service whose reply has no trades (the trade-detail feed fills
// them), and refused arguments.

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

// Runs the built program's detail command three ways: against its simulated market, against a
// loopback server whose quote reply carries no trades, and with refused arguments. RunTickerly
// forwards to the shared RunTickerlyCommand helper, which returns the exit code, standard output
// and standard error. The second test points the [Hosts] Default entry of config.ini at the
// loopback server. That server answers both the quote path and the trade-detail path, and the test
// checks that the JSON's trades come from the trade-detail reply.
RunResult RunTickerly(const QStringList& args) {
    return RunTickerlyCommand(args);
}

TEST(DetailCommand, SimulatedMarketGivesTheWholeWindow) {
    QTemporaryDir dir;
    // The code is passed in upper case and must come back in lower case in StockID.
    const RunResult run = RunTickerly({"detail", "SH600030", "--json", "--data-dir", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(o.value("StockID").toString(), QStringLiteral("sh600030"));
    EXPECT_FALSE(o.value("StockName").toString().isEmpty());
    EXPECT_EQ(o.value("Sell").toArray().size(), 5);
    EXPECT_EQ(o.value("Buy").toArray().size(), 5);
    // OrderRatio is accepted either as the literal 0 or as a string ending in a percent sign.
    const QString ratio = o.value("OrderRatio").toString();
    EXPECT_TRUE(ratio == QLatin1String("0") || ratio.endsWith(u'%')) << ratio.toStdString();
    EXPECT_FALSE(o.value("OrderDiff").toString().isEmpty());
    // Nothing of the command lands in the watch list file.
    EXPECT_FALSE(QFile::exists(dir.filePath("SelfStock.ini")));

    // Without --json the output is a table; the check looks for one label, written with an
    // ideographic space, rather than the whole layout.
    const RunResult table = RunTickerly({"detail", "sz000001", "--data-dir", dir.path()});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(table.out).contains(QString::fromUtf16(u"委　比")));
}

TEST(DetailCommand, QuoteWithoutTradesTakesThemFromTheTradeDetailFeed) {
    LoopbackServer server;
    std::string detailCode;
    // The raw-string pattern matches any path beginning with /q=, so every quote request gets the
    // same fixture reply.
    server.server().Get(R"(/q=.*)", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk")).toStdString(), "text/plain");
    });
    server.server().Get("/ifzqgtimg/appstock/app/HsDealinfo/getMingxi", [&](const httplib::Request& req,
                                                                            httplib::Response& res) {
        detailCode = req.get_param_value("code");
        // The jsonp body holds two trades separated by '|', each a record separated by '/'; the
        // backslashes are JSON escapes. The reply lists the 14:56:57 trade first, and the
        // assertions expect it last.
        res.set_content("jsonp55({\"code\":0,\"data\":{\"data\":\"1\\/14:56:57\\/11.84\\/0.10\\/12\\/"
                        "14208\\/B|2\\/14:57:00\\/11.85\\/0.11\\/7\\/8295\\/M\",\"index\":\"2\"}})",
                        "text/plain");
    });
    server.start();
    QTemporaryDir dir;
    QFile config(dir.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(("[Hosts]\nDefault=" + server.baseUrl() + "\n").toUtf8());
    config.close();

    const RunResult run = RunTickerly({"detail", "sz000001", "--json", "--data-dir", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The trade-detail request must carry the lower-case code in its code parameter.
    EXPECT_EQ(detailCode, "sz000001");
    const QJsonArray trades = QJsonDocument::fromJson(run.out).object().value("Trades").toArray();
    ASSERT_EQ(trades.size(), 2) << run.out.toStdString();
    // Newest first.
    EXPECT_EQ(trades[0].toObject().value("Time").toString(), QStringLiteral("14:57:00"));
    EXPECT_EQ(trades[0].toObject().value("Tag").toString(), QStringLiteral("M"));
    // The older trade's Qty is the fifth field of its record, 12; 14208 is the sixth.
    EXPECT_EQ(trades[1].toObject().value("Qty").toString(), QStringLiteral("12"));
}

TEST(DetailCommand, RefusedArgumentsAndNoQuote) {
    QTemporaryDir dir;
    // Argument faults exit 2: no code, a code outside the A-share markets, two codes, an unknown
    // option, and a code with path characters. A well formed code that the market has no quote for
    // exits 1. Every case must write to standard error and leave standard output empty.
    struct Case {
        QStringList args;
        int exit;
    } cases[] = {
        {{"detail"}, 2},
        {{"detail", "hk00700"}, 2},
        {{"detail", "sh600000", "sz000001"}, 2},
        {{"detail", "sh600000", "--bogus"}, 2},
        {{"detail", "sh../../x"}, 2},
        // Well formed, but the market does not know it.
        {{"detail", "sh990001", "--data-dir", dir.path()}, 1},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTickerly(c.args);
        EXPECT_EQ(run.exitCode, c.exit) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}
} // namespace
