// `tickerly overview` against a host whose market-indicator feed stalls: the
// command ends with the feeds that answered, names the one that did not, and
// fails.

#include "marketsim/MarketSimServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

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
