// `tickerly overview` end to end against a market whose index list holds a
// row without trade: every other feed comes from the simulated market.

#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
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

} // namespace
