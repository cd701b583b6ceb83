// The decoders' own requests against a loopback server: the trade-detail
// fallback of the shown security, and the one-shot GetStockInfo lookup.

#include "QuoteTestData.h"
#include "core/cycle/QuoteRequests.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/quote/QuoteDecoders.h"
#include "core/quote/StockInfo.h"
#include "support/TestSupport.h"

#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>

namespace {

// Path the loopback server answers for the trade-detail service; the decoder's request reaches it
// through the simulated base set in SetUp.
const char kDetailPath[] = "/ifzqgtimg/appstock/app/HsDealinfo/getMingxi";

// Eight trades, oldest first: sequence, time, price, change, quantity, amount, tag.
QString DetailReply() {
    // Each trade's fields are joined by an escaped slash as the JSON text carries it, for example
    // trade 3 is 3, 10:00:03, 10.53, 0.01, 103, 1050, s. Odd trades are tagged s and even ones b,
    // and the joined list ends with one more '|'.
    QStringList trades;
    for (int i = 0; i < 8; ++i)
        trades << QStringLiteral("%1\\/10:00:0%1\\/10.5%1\\/0.01\\/%2\\/1050\\/%3")
                      .arg(i)
                      .arg(100 + i)
                      .arg(i % 2 ? QStringLiteral("s") : QStringLiteral("b"));
    // The wrapper name jsonp55 matches the callback the decoder sends, which the first test
    // checks.
    return QStringLiteral("jsonp55({\"code\":0,\"msg\":\"\",\"data\":{\"Data\":\"%1|\",\"index\":\"8\","
                          "\"date\":\"20201211\"}})")
        .arg(trades.join('|'));
}

class QuoteFetchTest : public ::testing::Test {
protected:
    // Both handlers are registered before the server starts. Five-second timeouts make a hung
    // request fail the test instead of stalling it. TearDown clears the simulated base so later
    // tests do not reach this server.
    void SetUp() override {
        SetFetchTimeouts(std::chrono::seconds(5), std::chrono::seconds(5));
        server.server().Get(kDetailPath, [this](const httplib::Request& req, httplib::Response& res) {
            ++detailRequests;
            detailCode = req.get_param_value("code");
            detailCallback = req.get_param_value("_callback");
            // The decoder must not hold the list lock while it waits for us.
            std::unique_lock lock(list.mutex(), std::try_to_lock);
            lockFreeDuringFetch = lock.owns_lock();
            // With failDetail set, the reply is a 500 with no body.
            if (failDetail) {
                res.status = 500;
                return;
            }
            // The reply is encoded as GBK and sent as raw bytes, as the decoder expects from the
            // real service.
            res.set_content(ToGbk(DetailReply()).toStdString(), "text/plain");
        });
        // Every quote lookup path matches here. The handler records the path and whether a
        // User-Agent header came. Any id containing sh999999 gets a 500 whose body the failure
        // test then looks for in the log.
        server.server().Get(R"(/q=.*)", [this](const httplib::Request& req, httplib::Response& res) {
            quotePath = req.path;
            quoteHadUserAgent = req.has_header("User-Agent");
            if (req.path.find("sh999999") != std::string::npos) {
                res.status = 500;
                res.set_content("server trouble", "text/plain");
                return;
            }
            res.set_content(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk")).toStdString(),
                            "text/plain");
        });
        server.start();
        LoadHosts();
        SetSimulatedBase(server.baseUrl());
    }
    void TearDown() override { SetSimulatedBase(QString()); }

    // Reads the log from the scoped data directory and returns an empty list when there is none.
    // Empty lines are dropped and '\r' is stripped so lines written with CRLF still compare equal.
    QStringList logLines() const {
        QFile f(dir.file(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .replaceInStrings("\r", "");
    }

    ScopedDataDir dir;
    TStockList list;
    LoopbackServer server;
    // These are atomics because the handlers run on server threads. The plain strings are only
    // read after the decode call has returned.
    std::atomic_int detailRequests{0};
    std::atomic_bool lockFreeDuringFetch{false};
    std::atomic_bool failDetail{false};
    std::string detailCode, detailCallback, quotePath;
    bool quoteHadUserAgent = true;
};

// The shown id is upper-case yet matches the sh600000 record. Neither statement carries trades, so
// only the shown security gets a detail request, and the second record's trades stay empty.
TEST_F(QuoteFetchTest, ShownSecurityWithoutTradesAsksTheDetailService) {
    list.SetCurStockID(QStringLiteral("SH600000"));
    const QString reply =
        Statement("sh600000", SampleQuoteFields()) + Statement("sh600001", SampleQuoteFields());
    DecodeAShareReplyWithDetail(list, reply);

    EXPECT_EQ(detailRequests, 1); // only for the shown security
    EXPECT_EQ(detailCode, "sh600000");
    EXPECT_EQ(detailCallback, "jsonp55");
    EXPECT_TRUE(lockFreeDuringFetch);
    ASSERT_EQ(list.Count(), 2);
    const TBSDetailList& d = list.At(0)->BSDetail;
    // Newest first: trades 7 down to 2.
    EXPECT_EQ(d[0].Time, QStringLiteral("10:00:07"));
    // Trade 7 yields price "10.5" followed by 7, that is 10.57, and quantity 100 + 7 = 107.
    EXPECT_EQ(d[0].Price, QStringLiteral("10.57"));
    EXPECT_EQ(d[0].Qty, QStringLiteral("107"));
    EXPECT_EQ(d[0].Tag, QStringLiteral("S")); // the reply is read upper-cased
    EXPECT_EQ(d[5].Time, QStringLiteral("10:00:02"));
    EXPECT_EQ(d[5].Tag, QStringLiteral("B"));
    EXPECT_TRUE(list.At(1)->BSDetail[0].Time.isEmpty());
}

// Field 29 already carries a trade, so the decoder asks for no detail.
TEST_F(QuoteFetchTest, TradesInTheQuoteNeedNoDetailRequest) {
    list.SetCurStockID(QStringLiteral("sh600000"));
    DecodeAShareReplyWithDetail(list,
                                Statement("sh600000", SampleQuoteFields(), {{29, "09:30:01/10.5/1/B/10/1"}}));
    EXPECT_EQ(detailRequests, 0);
    EXPECT_EQ(list.At(0)->BSDetail[0].Time, QStringLiteral("09:30:01"));
}

// The first decode takes its trades from the quote. The second statement has none, so a detail
// request is made and fails with a 500. The new current price still lands and the earlier trades
// survive.
TEST_F(QuoteFetchTest, FailedDetailRequestKeepsTheTrades) {
    list.SetCurStockID(QStringLiteral("sh600000"));
    DecodeAShareReplyWithDetail(list,
                                Statement("sh600000", SampleQuoteFields(), {{29, "09:30:01/10.5/1/B/10/1"}}));
    failDetail = true;
    DecodeAShareReplyWithDetail(list, Statement("sh600000", SampleQuoteFields(), {{3, "10.99"}}));
    EXPECT_EQ(detailRequests, 1);
    EXPECT_EQ(list.At(0)->CurrentPrice, QStringLiteral("10.99"));
    EXPECT_EQ(list.At(0)->BSDetail[0].Time, QStringLiteral("09:30:01"));
}

TEST_F(QuoteFetchTest, DetailRepliesWithoutTradesChangeNothing) {
    TBSDetailList trades;
    trades[0].Time = QStringLiteral("kept");
    // An empty reply, a reply without data, a truncated data string and an empty data string each
    // leave the pre-filled slot untouched.
    for (const char* reply : {"", "jsonp55({})", "{\"data\":\"1\\/2\\/3", "{\"data\":\"\",\"index\":1}"})
        FillTradesFromDetail(trades, QString::fromUtf8(reply));
    EXPECT_EQ(trades[0].Time, QStringLiteral("kept"));
}

// The lookup asks for the id with a trailing comma and no User-Agent, decodes the fixture reply,
// and writes six trace lines, the third carrying the full URL.
TEST_F(QuoteFetchTest, StockInfoDecodesTheLookupAndTracesIt) {
    const std::unique_ptr<TStockRec> rec = GetStockInfo(QStringLiteral("sz000001"));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->StockID(), QStringLiteral("sz000001"));
    EXPECT_EQ(rec->StockName, QStringLiteral("平安银行"));
    EXPECT_EQ(rec->CurrentPrice, QStringLiteral("11.85"));
    EXPECT_EQ(rec->Day, QStringLiteral("2026-09-14"));
    EXPECT_EQ(quotePath, "/q=sz000001,");
    EXPECT_FALSE(quoteHadUserAgent);
    EXPECT_EQ(logLines(), QStringList({"GetStockInfo1", "GetStockInfo2",
                                       "GetStockInfo3:" + server.baseUrl() + "/q=sz000001,", "GetStockInfo4",
                                       "GetStockInfo5", "GetStockInfo6"}));
}

// A 500 gives a record with the defaults rather than null. The log stops after five lines: the
// fourth holds the error with the server's body, then a plain GetStockInfo4, so steps 5 and 6 are
// never logged.
TEST_F(QuoteFetchTest, StockInfoFailureIsLoggedAndGivesADefaultRecord) {
    const std::unique_ptr<TStockRec> rec = GetStockInfo(QStringLiteral("sh999999"));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->StockID(), QStringLiteral("-"));
    EXPECT_EQ(rec->CurrentPrice, QStringLiteral("-"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], "GetStockInfo3:" + server.baseUrl() + "/q=sh999999,");
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("GetStockInfo4:"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("server trouble")));
    EXPECT_EQ(lines[4], QStringLiteral("GetStockInfo4"));
}

} // namespace
