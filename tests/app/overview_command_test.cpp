// `tickerly overview` end to end: the built program against its built-in
// simulated market, and against a host whose feeds fail.

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

TickerlyRun Overview(const QTemporaryDir& dir, QStringList args = {}) {
    return RunTickerlyCommand(
        QStringList{QStringLiteral("overview"), QStringLiteral("--data-dir"), dir.path()} + args);
}

TEST(OverviewCommand, JsonHoldsTheThreeBoxesAndTheFirstRowsOfTheThreeTables) {
    QTemporaryDir dir;
    const TickerlyRun run = Overview(dir, {QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();

    const QJsonObject mood = root.value(QLatin1String("mood")).toObject();
    for (const char* key :
         {"heat", "heatText", "rise", "fall", "stay", "limitUp", "limitDown", "broken", "brokenRatio"})
        EXPECT_TRUE(mood.contains(QLatin1String(key))) << key;

    const QJsonArray indexes = root.value(QLatin1String("indexes")).toArray();
    ASSERT_EQ(indexes.size(), 6);
    for (const QJsonValue& index : indexes)
        for (const char* key : {"name", "code", "market", "value", "change"})
            EXPECT_TRUE(index.toObject().contains(QLatin1String(key))) << key;

    const QJsonObject northbound = root.value(QLatin1String("northbound")).toObject();
    EXPECT_TRUE(northbound.value(QLatin1String("hk2sh")).isDouble());
    EXPECT_TRUE(northbound.value(QLatin1String("hk2sz")).isDouble());

    // At most ten rows of each table, each with the table's fields.
    const struct {
        const char* table;
        std::vector<const char*> fields;
        bool filled;
    } tables[] = {
        {"sectors", {"BKCode", "BKName", "BKUpDown", "StockName", "StockUpDown"}, true},
        {"messages", {"Time", "BKName", "Msg"}, false},
        {"counts", {"StockID", "StockName", "YDCount", "LDCount", "LKCount"}, false},
    };
    for (const auto& t : tables) {
        const QJsonArray rows = root.value(QLatin1String(t.table)).toArray();
        EXPECT_LE(rows.size(), 10) << t.table;
        if (t.filled) {
            EXPECT_EQ(rows.size(), 10) << t.table;
        }
        for (const QJsonValue& row : rows)
            for (const char* field : t.fields)
                EXPECT_TRUE(row.toObject().contains(QLatin1String(field))) << t.table << " " << field;
    }
    // The most active securities first.
    const QJsonArray counts = root.value(QLatin1String("counts")).toArray();
    for (qsizetype i = 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i - 1].toObject().value(QLatin1String("YDCount")).toString().toInt(),
                  counts[i].toObject().value(QLatin1String("YDCount")).toString().toInt());
}

TEST(OverviewCommand, TextShowsTheBoxesAndTheTablesUnderTheirFieldNames) {
    QTemporaryDir dir;
    const TickerlyRun run = Overview(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    for (const char* line : {"SN\tBKCode\tBKName\tBKUpDown\tStockName\tStockUpDown", "Time\tBKName\tMsg",
                             "SN\tStockName\tYDCount\tLDCount\tLKCount"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    for (const char* start : {"市场热度:", "涨/跌: ", "涨跌停: ", "沪港通北向:", "深港通北向:"})
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const QString& line) { return line.startsWith(QString::fromUtf8(start)); }),
            1)
            << start;
    const qsizetype sectors =
        lines.indexOf(QStringLiteral("SN\tBKCode\tBKName\tBKUpDown\tStockName\tStockUpDown"));
    ASSERT_GE(sectors, 0);
    EXPECT_EQ(lines[sectors + 1].split(QLatin1Char('\t')).size(), 6) << "a sector row under its field names";
}

// Each feed that fails is named on its own line, and nothing is printed as
// if the cycle had worked.
TEST(OverviewCommand, FailedFeedsExitNonZeroAndAreEachNamed) {
    LoopbackServer server;
    server.server().Get(R"(.*)", [](const httplib::Request& req, httplib::Response& res) {
        if (req.path.find("todayDaPanYiDong") != std::string::npos)
            res.set_content("<html>maintenance</html>", "text/html");
        else
            res.status = 503;
    });
    server.start();
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[Hosts]\nDefault=" + server.baseUrl().toUtf8() + "\n");
    config.close();
    for (const bool json : {false, true}) {
        const TickerlyRun run = Overview(dir, json ? QStringList{QStringLiteral("--json")} : QStringList{});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 8) << run.err.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("tickerly overview: "))) << line.toStdString();
        EXPECT_TRUE(
            lines.contains(QStringLiteral("tickerly overview: sector movements: the reply is not one")))
            << run.err.toStdString();
    }
}

TEST(OverviewCommand, AnUnknownOptionIsRefused) {
    const TickerlyRun run = RunTickerlyCommand({QStringLiteral("overview"), QStringLiteral("--bogus")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.startsWith("tickerly: ")) << run.err.toStdString();
}

} // namespace
