// `tickerly overview` end to end: the built program against its built-in
// simulated market, against a front that rewrites or stalls one feed, and
// against a host whose feeds fail.

#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace {

// Runs the built program's overview command against its simulated market, against loopback fronts
// that rewrite or stall one feed, and against a host whose feeds all fail. Overview adds
// --data-dir ahead of any extra arguments. For the front tests, config.ini points [Hosts] Default
// at the simulated market and Overview at the front. The front relays every other request to the
// market, so only one feed differs. StallingFront owns its LoopbackServer and starts it in its
// constructor. The tests check the JSON parts and text lines, one error line per failed feed, and
// exit codes 0, 1 and 2.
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
    // The simulated market must give exactly six indexes, and each must carry all five fields.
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
    // Only sectors must hold exactly ten rows; messages and counts must simply not go above ten.
    // Every row must carry its table's fields.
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
    // counts must be in non-increasing YDCount order. The values are strings, so they are
    // converted to integers before comparing.
    for (qsizetype i = 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i - 1].toObject().value(QLatin1String("YDCount")).toString().toInt(),
                  counts[i].toObject().value(QLatin1String("YDCount")).toString().toInt());
}

TEST(OverviewCommand, TextShowsTheBoxesAndTheTablesUnderTheirFieldNames) {
    QTemporaryDir dir;
    const TickerlyRun run = Overview(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    // Each table header must appear as a whole tab-separated line.
    for (const char* line : {"SN\tBKCode\tBKName\tBKUpDown\tStockName\tStockUpDown", "Time\tBKName\tMsg",
                             "SN\tStockName\tYDCount\tLDCount\tLKCount"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // Each box prefix must start exactly one line, so a box printed twice fails just as a missing
    // one does.
    for (const char* start : {"市场热度:", "涨/跌: ", "涨跌停: ", "沪港通北向:", "深港通北向:"})
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const QString& line) { return line.startsWith(QString::fromUtf8(start)); }),
            1)
            << start;
    const qsizetype sectors =
        lines.indexOf(QStringLiteral("SN\tBKCode\tBKName\tBKUpDown\tStockName\tStockUpDown"));
    ASSERT_GE(sectors, 0);
    // The line after the sector header must split into the same six tab-separated fields as the
    // header.
    EXPECT_EQ(lines[sectors + 1].split(QLatin1Char('\t')).size(), 6) << "a sector row under its field names";
}

// Each feed that fails is named on its own line, and nothing is printed as
// if the cycle had worked.
TEST(OverviewCommand, FailedFeedsExitNonZeroAndAreEachNamed) {
    LoopbackServer server;
    // The path containing todayDaPanYiDong gets an HTML page and every other path gets 503, so two
    // kinds of failure are exercised.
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
        // Both the text run and the JSON run must exit 1 and print nothing to standard output.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Eight error lines are expected, one per failed feed, each with the command prefix. The
        // HTML reply is reported as sector movements with 'the reply is not one'.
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
    // An unknown option is refused with the general 'tickerly: ' prefix rather than the command's
    // own.
    EXPECT_TRUE(run.err.startsWith("tickerly: ")) << run.err.toStdString();
}

// The 399999 entry has '-' in place of f2, f3, f4 and f6 and comes first. The 000001 entry has
// numbers throughout. The N225 entry has an f3 of 0 and '-' for f104 to f106.
const char kIndexes[] =
    R"(data({"rc":0,"data":{"total":3,"diff":[)"
    R"({"f14":"停牌指数","f12":"399999","f13":0,"f2":"-","f3":"-","f4":"-","f6":"-","f104":0,"f105":0,"f106":0},)"
    R"({"f14":"上证指数","f12":"000001","f13":1,"f2":3350.1,"f3":-0.5,"f104":1200,"f105":900,"f106":50},)"
    R"({"f14":"日经225","f12":"N225","f13":100,"f2":39811.2,"f3":0,"f104":"-","f105":"-","f106":"-"}]}});)";

TEST(OverviewCommand, AnIndexWithoutTradeShowsAsMissingAfterTheOthers) {
    MarketSimServer sim;
    ASSERT_TRUE(sim.start());
    std::mutex lock;
    httplib::Client market("127.0.0.1", sim.port());
    LoopbackServer server;
    // Only the index-list path gets kIndexes; every other request is relayed to the simulated
    // market, so the other feeds behave as usual.
    server.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/api/qt/ulist.np/get") {
            res.set_content(kIndexes, "application/javascript");
            return;
        }
        // One httplib::Client serves every relay, so requests go through it one at a time under
        // the mutex.
        std::lock_guard guard(lock);
        const auto answer = market.Get(req.target.c_str());
        // A relay that gets no answer from the market is returned as 502.
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        res.set_content(answer->body, answer->get_header_value("Content-Type").c_str());
    });
    server.start();
    QTemporaryDir dir;
    {
        QFile config(dir.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // Default points straight at the market and Overview at this relay, so only the requests
        // made to the Overview host are rewritten.
        config.write("[Hosts]\nDefault=http://127.0.0.1:" + QByteArray::number(sim.port()) +
                     "\nOverview=" + server.baseUrl().toUtf8() + "\n");
    }

    const TickerlyRun json = RunTickerlyCommand(
        {QStringLiteral("overview"), QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray indexes =
        QJsonDocument::fromJson(json.out).object().value(QLatin1String("indexes")).toArray();
    ASSERT_EQ(indexes.size(), 3) << json.out.toStdString();
    // 000001 and N225 keep their order, and 399999, which has no trade, moves to the end.
    const char* const order[] = {"000001", "N225", "399999"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(indexes[i].toObject().value(QLatin1String("code")).toString(), QLatin1String(order[i]))
            << i;
    const QJsonObject missing = indexes[2].toObject();
    EXPECT_TRUE(missing.value(QLatin1String("change")).isNull()) << "no change, not an unchanged 0";
    EXPECT_EQ(missing.value(QLatin1String("value")).toString(), QStringLiteral("-"));
    EXPECT_EQ(indexes[1].toObject().value(QLatin1String("change")).toDouble(-1), 0.0);

    const TickerlyRun text =
        RunTickerlyCommand({QStringLiteral("overview"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QString out = QString::fromUtf8(text.out);
    // In text, the index without trade prints a dash for its value and its change, and 0/0/0; it
    // must not print a 0% change.
    EXPECT_TRUE(out.contains(QStringLiteral("停牌: - - 0/0/0"))) << text.out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("停牌: - 0% "))) << text.out.toStdString();
}

// Relays every request to the simulated market, except the stalled path,
// which gets no answer for longer than the fetch limit.
class StallingFront {
public:
    // The stalled path waits 5 s and then returns without setting content, which is longer than
    // the FetchTimeLimit=4 the test writes. Every other path is relayed to the market with a new
    // client each time.
    StallingFront(const MarketSimServer& market, std::string stalledPath) : FStalled(std::move(stalledPath)) {
        FServer.server().Get(
            R"(.*)", [this, port = market.port()](const httplib::Request& req, httplib::Response& res) {
                if (req.path == FStalled) {
                    std::this_thread::sleep_for(std::chrono::seconds(5));
                    return;
                }
                httplib::Client client("127.0.0.1", port);
                const auto reply = client.Get(req.target);
                if (!reply) {
                    res.status = 502;
                    return;
                }
                res.status = reply->status;
                res.set_content(reply->body, reply->get_header_value("Content-Type"));
            });
        FServer.start();
    }
    QString baseUrl() const { return FServer.baseUrl(); }

private:
    // Set in the constructor before FServer starts, and read afterwards on the server's thread by
    // the handler.
    std::string FStalled;
    // Declared after FStalled, so it is destroyed first; its handler reads FStalled and captures
    // this.
    LoopbackServer FServer;
};

TEST(OverviewCommand, AStalledFeedIsNamedAndTheOthersArePrinted) {
    MarketSimServer market;
    ASSERT_TRUE(market.start(0));
    StallingFront front(market, "/api/market_indicator/latest");
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("[Hosts]\nDefault=%1\nOverview=%2\n[Net]\nFetchTimeLimit=4\n")
                     .arg(market.baseUrl(), front.baseUrl())
                     .toUtf8());
    config.close();
    const TickerlyRun run = RunTickerlyCommand(
        {QStringLiteral("overview"), QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
    // Exactly one error line, naming the market indicator, and exit 1, while the JSON of the other
    // parts is still printed.
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tickerly overview: market indicator: ")))
        << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    // mood is left out because its feed stalled; indexes, northbound, sectors, messages and counts
    // must all still appear.
    EXPECT_FALSE(o.contains(QStringLiteral("mood")));
    for (const char* part : {"indexes", "northbound", "sectors", "messages", "counts"})
        EXPECT_TRUE(o.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace
