// `tickerly overview` end to end: against the simulated market behind a
// front that rewrites or stalls one feed.

#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace {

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
    server.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/api/qt/ulist.np/get") {
            res.set_content(kIndexes, "application/javascript");
            return;
        }
        std::lock_guard guard(lock);
        const auto answer = market.Get(req.target.c_str());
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
        config.write("[Hosts]\nDefault=http://127.0.0.1:" + QByteArray::number(sim.port()) +
                     "\nOverview=" + server.baseUrl().toUtf8() + "\n");
    }

    const TickerlyRun json = RunTickerlyCommand(
        {QStringLiteral("overview"), QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray indexes =
        QJsonDocument::fromJson(json.out).object().value(QLatin1String("indexes")).toArray();
    ASSERT_EQ(indexes.size(), 3) << json.out.toStdString();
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
    EXPECT_TRUE(out.contains(QStringLiteral("停牌: - - 0/0/0"))) << text.out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("停牌: - 0% "))) << text.out.toStdString();
}

// Relays every request to the simulated market, except the stalled path,
// which gets no answer for longer than the fetch limit.
class StallingFront {
public:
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
    std::string FStalled;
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
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tickerly overview: market indicator: ")))
        << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(o.contains(QStringLiteral("mood")));
    for (const char* part : {"indexes", "northbound", "sectors", "messages", "counts"})
        EXPECT_TRUE(o.contains(QLatin1String(part))) << part << "\n" << run.out.toStdString();
}

} // namespace
