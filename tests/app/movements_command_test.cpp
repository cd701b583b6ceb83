// `tickerly movements` end to end: the built program against its built-in
// simulated market, against a loopback server that records the request, and
// against servers that fail.

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace {
using CommandRun = TickerlyRun;

// Runs the built program's movements command against its simulated market, against loopback
// servers that return one fixed reply, and against a server that fails. Tickerly forwards to
// RunTickerlyCommand. WriteConfig writes config.ini into the data directory; its [Hosts] Default
// entry sends the command's requests to the loopback server. Text reads one JSON field as a
// string. The tests check the JSON shape and the count tables, the query parameters sent, how an
// unreadable number is reported, and exit codes 0, 1 and 2.
CommandRun Tickerly(const QStringList& args) {
    return RunTickerlyCommand(args);
}

void WriteConfig(const QString& dir, const QByteArray& text) {
    QFile file(dir + QStringLiteral("/config.ini"));
    // ASSERT here returns only from WriteConfig, so the calling test keeps running after a failed
    // open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QString Text(const QJsonValue& row, const char* name) {
    return row.toObject().value(QLatin1String(name)).toString();
}

TEST(MovementsCommand, AllDayJsonHoldsEveryMovementAndBothCountTables) {
    QTemporaryDir dir;
    const CommandRun run = Tickerly({QStringLiteral("movements"), QStringLiteral("--all-day"),
                                     QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    const QJsonArray movements = root.value(QLatin1String("movements")).toArray();
    const QJsonArray bullish = root.value(QLatin1String("bullish")).toArray();
    const QJsonArray bearish = root.value(QLatin1String("bearish")).toArray();
    // The built-in market runs on the wall clock: right after its open the day may hold no movement yet.
    for (const QJsonValue& movement : movements) {
        for (const char* key :
             {"StockID", "StockName", "Time", "UnUsualType", "Way", "UnUsualQry", "PoolTag"})
            EXPECT_TRUE(movement.toObject().contains(QLatin1String(key))) << key;
        // The market writes each number as the live comma list; every one reads.
        EXPECT_FALSE(Text(movement, "UnUsualQry").isEmpty()) << Text(movement, "StockID").toStdString();
    }
    // The bullish and bearish counts together must equal the number of movements, so each movement
    // is counted in exactly one table. For example, bullish rows counting 2, 1 and 4 plus one
    // bearish row counting 3 require 10 movements. An empty day passes with 0 on both sides.
    int counted = 0;
    for (const QJsonArray& table : {bullish, bearish})
        for (const QJsonValue& row : table)
            counted += Text(row, "count").toInt();
    EXPECT_EQ(counted, movements.size());
    for (const QJsonValue& row : bearish)
        EXPECT_EQ(Text(row, "Way"), QStringLiteral("利空"));
    // Bullish rows must be in non-decreasing count order, so k starts at 1 and compares each row
    // with the one before it.
    for (int k = 1; k < bullish.size(); ++k)
        EXPECT_LE(Text(bullish[k - 1], "count").toInt(), Text(bullish[k], "count").toInt());
}

TEST(MovementsCommand, TheLiveFeedAsksForTheStoredTypes) {
    std::mutex lock;
    std::string asked;
    LoopbackServer server;
    // The handler runs on the server's thread, so the query parameters it captures are written
    // under the mutex.
    server.server().Get("/getAllStockChanges", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard guard(lock);
            asked = req.get_param_value("type") + "|" + req.get_param_value("cb") + "|" +
                    req.get_param_value("pagesize");
        }
        // Two rows of type 8214: the first carries a comma list of three numbers, the second
        // carries 'bad' where the list should be.
        res.set_content("YDData({\"data\":{\"allstock\":["
                        "{\"tm\":93000,\"c\":\"600000\",\"m\":1,\"n\":\"甲\",\"t\":8214,"
                        "\"i\":\"0.1234,5.60000,0.1234\"},"
                        "{\"tm\":93100,\"c\":\"000002\",\"m\":0,\"n\":\"乙\",\"t\":8214,\"i\":\"bad\"}]}})",
                        "application/javascript");
    });
    server.start();
    QTemporaryDir dir;
    // UnusualFilter under [LastInfo] holds the stored types, here the single value 8214 with a
    // trailing comma.
    WriteConfig(dir.path(),
                "[LastInfo]\nUnusualFilter=8214,\n[Hosts]\nDefault=" + server.baseUrl().toUtf8() + "\n");
    const CommandRun run = Tickerly({QStringLiteral("movements"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The request must carry the stored type, the callback name YDData and a page size of 64.
    EXPECT_EQ(asked, "8214|YDData|64");
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("60日新低"))) << run.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("12.34元"))) << run.out.toStdString();
    // An unreadable number keeps its movement, without a quantity, and is reported.
    EXPECT_TRUE(out.contains(QStringLiteral("乙"))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("without a quantity")) << run.err.toStdString();
}

TEST(MovementsCommand, ARepliedListThatGivesNoRowExitsNonZero) {
    struct Case {
        const char* reply;
        int exitCode;
    };
    // A list whose entries give no row exits 1; here the entries are a row without a code, a bare
    // number and a string. An empty list or null data exits 0.
    const Case cases[] = {
        {"YDData({\"data\":{\"allstock\":[{\"tm\":93000,\"m\":1,\"t\":8201},7,\"x\"]}})", 1},
        {"YDData({\"data\":{\"allstock\":[]}})", 0}, // a quiet market is no fault
        {"YDData({\"data\":null})", 0},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        server.server().Get("/getAllStockChanges", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.reply, "application/javascript");
        });
        server.start();
        QTemporaryDir dir;
        WriteConfig(dir.path(), "[Hosts]\nDefault=" + server.baseUrl().toUtf8() + "\n");
        // Each reply is run twice, once with --json and once with --all-day, and both runs must
        // give the expected exit code.
        for (const char* extra : {"--json", "--all-day"}) {
            const CommandRun run = Tickerly({QStringLiteral("movements"), QLatin1String(extra),
                                             QStringLiteral("--data-dir"), dir.path()});
            EXPECT_EQ(run.exitCode, c.exitCode) << c.reply << " " << extra << run.err.toStdString();
            if (c.exitCode != 0) {
                EXPECT_TRUE(run.err.startsWith("tickerly movements: ")) << run.err.toStdString();
            }
        }
    }
}

TEST(MovementsCommand, FailedFetchesAndBadArgumentsExitNonZero) {
    LoopbackServer server;
    // A request with page size 64 fails by status 503, and any other request gets an HTML body
    // instead of the expected reply.
    server.server().Get(R"(.*)", [](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("pagesize") == "64")
            res.status = 503;
        else
            res.set_content("<html>maintenance</html>", "text/html");
    });
    server.start();
    QTemporaryDir dir;
    WriteConfig(dir.path(), "[Hosts]\nDefault=" + server.baseUrl().toUtf8() + "\n");
    for (const QStringList& args : {QStringList{QStringLiteral("movements")},
                                    QStringList{QStringLiteral("movements"), QStringLiteral("--all-day")}}) {
        const CommandRun run =
            Tickerly(args + QStringList{QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("tickerly movements: ")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // An unknown option exits 2, unlike the fetch failures above, which exit 1.
    const CommandRun bad = Tickerly({QStringLiteral("movements"), QStringLiteral("--bogus")});
    EXPECT_EQ(bad.exitCode, 2);
}

} // namespace
