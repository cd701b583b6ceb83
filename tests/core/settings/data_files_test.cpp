/*
 * Tests two start-up steps against a scratch data folder. EnsureDataFiles copies an older
 * config.ini's watch list into SelfStock.ini only while that file does not exist, and otherwise
 * leaves it byte for byte. RefreshRRList downloads the margin list from a loopback HTTP server.
 * The refresh tests point the hosts at that server, pin the current date to 20241210 and empty the
 * in-memory list before each case, then check the request count, the list, RRLst.ini and the
 * RRDate stamp in config.ini.
 */
#include "core/cycle/MarginListRefresh.h"
#include "core/settings/DataFiles.h"

#include "SettingsTestFiles.h"
#include "core/AppGlobals.h"
#include "core/net/Hosts.h"
#include "core/settings/IniFile.h"
#include "core/settings/RRList.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>

// The first call copies Stocks and BK from the GBK config.ini, even though BK sits under [Set] and
// Stocks under [set], and it also creates StockInfo.ini. After config.ini changes, the second call
// leaves SelfStock.ini byte for byte, so the copy happens only once.
TEST(EnsureDataFiles, OlderInstallationGetsItsWatchListCopiedOnce) {
    ScopedDataDir data;
    WriteBytes(data.file("config.ini"),
               Gbk(QStringLiteral(
                   "[Set]\r\nBK=白酒;我的板块;\r\n[set]\r\nStocks=sh600519,白酒;sh600030,我的板块;\r\n")));
    ASSERT_TRUE(EnsureDataFiles());
    const QString self = data.file("SelfStock.ini");
    EXPECT_EQ(IniReadString(self, "set", "Stocks", ""), QStringLiteral("sh600519,白酒;sh600030,我的板块;"));
    EXPECT_EQ(IniReadString(self, "set", "BK", ""), QStringLiteral("白酒;我的板块;"));
    EXPECT_TRUE(QFileInfo::exists(data.file("StockInfo.ini")));

    const QByteArray copied = ReadBytes(self);
    IniWriteString(data.file("config.ini"), "set", "Stocks", "sz000001,other;");
    ASSERT_TRUE(EnsureDataFiles());
    EXPECT_EQ(ReadBytes(self), copied);
}

// Section and key names are found regardless of case ("SET", "bk"), GBK text reads back intact,
// and config.ini's different list is never copied over the existing file.
TEST(EnsureDataFiles, ExistingGbkWatchListIsNeverTouchedAndReadsIntact) {
    ScopedDataDir data;
    const QByteArray gbk =
        Gbk(QStringLiteral("[Set]\r\nBK=科技;我的板块;\r\n[set]\r\nStocks=sh688981,科技;sz000725,科技;\r\n"));
    WriteBytes(data.file("SelfStock.ini"), gbk);
    WriteBytes(data.file("config.ini"), "[set]\nStocks=sh600000,x;\n");
    ASSERT_TRUE(EnsureDataFiles());
    EXPECT_EQ(ReadBytes(data.file("SelfStock.ini")), gbk);
    EXPECT_EQ(IniReadString(data.file("SelfStock.ini"), "SET", "bk", ""), QStringLiteral("科技;我的板块;"));
    EXPECT_EQ(IniReadString(data.file("SelfStock.ini"), "set", "Stocks", ""),
              QStringLiteral("sh688981,科技;sz000725,科技;"));
}

namespace {
// A ")" inside a name must not cut the JSON; member names in any letter case.
const char* kMarginReply =
    "jQuery112403417830294459381_1704163512345({\"rc\":0,\"data\":{\"total\":4,\"diff\":["
    "{\"f13\":1,\"f12\":\"600030\",\"f14\":\"中信(证券)\"},"
    "{\"f13\":0,\"f12\":\"000725\"},"
    "{\"F13\":\"1\",\"F12\":\"688981\"},"
    "{\"f13\":0,\"f12\":\"00\\n07\"}]}});";

class RRListRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        // The route is registered before start(), and start() comes before SetSimulatedBase, so
        // baseUrl is known. Each request is counted, and its target is kept for checking.
        server.server().Get("/api/qt/clist/get", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            lastTarget = req.target;
            if (failing)
                res.status = 500;
            else
                res.set_content(kMarginReply, "text/plain");
        });
        server.start();
        // An empty config.ini means each case starts with no RRDate until Stored writes one.
        WriteBytes(data.file("config.ini"), "");
        LoadHosts();
        SetSimulatedBase(server.baseUrl());
        SetCurDate("20241210");
        RRList().Clear();
    }
    // A null listFile writes no RRLst.ini; the case loop removes any earlier file first.
    void Stored(const char* rrDate, const char* listFile) {
        IniWriteString(data.file("config.ini"), "set", "RRDate", rrDate);
        if (listFile)
            WriteBytes(data.file("RRLst.ini"), listFile);
    }

    ScopedDataDir data;
    LoopbackServer server;
    std::atomic_int hits{0};
    std::atomic_bool failing{false};
    std::string lastTarget;
    const QDate today{2024, 12, 10};
    // Read from kMarginReply: f13 1 gives SH and 0 gives SZ, and "F13":"1" is read even as a
    // string with an upper-case member name. The entry whose code holds a newline is dropped,
    // leaving three ids.
    const QStringList downloaded{"SH600030", "SZ000725", "SH688981"};
};
} // namespace

TEST_F(RRListRefresh, DownloadsOnlyWhenMissingEmptyOrFromAnEarlierMonth) {
    struct Case {
        const char* name;
        const char* rrDate;
        const char* listFile; // nullptr: no RRLst.ini
        bool download;
    };
    // Against today, 20241210: a November stamp downloads. A December stamp with a list reads the
    // file and upper-cases "sz000001" across CRLF lines. An empty file, a missing file or no stamp
    // each download.
    for (const Case& c :
         {Case{"last month", "20241130", "SH600000\n", true},
          Case{"earlier this month", "20241201", "SH600000\r\nsz000001\r\n", false},
          Case{"this month but empty", "20241201", "\n", true},
          Case{"file missing", "20241209", nullptr, true}, Case{"never", "", "SH600000\n", true}}) {
        // Removes the file left by the previous case so each case sees only what it stores.
        QFile::remove(data.file("RRLst.ini"));
        Stored(c.rrDate, c.listFile);
        const int before = hits;
        RefreshRRList(today);
        EXPECT_EQ(hits - before, c.download ? 1 : 0) << c.name;
        if (c.download) {
            EXPECT_EQ(RRList().Items(), downloaded) << c.name;
            EXPECT_EQ(ReadBytes(data.file("RRLst.ini")), "SH600030\nSZ000725\nSH688981\n") << c.name;
            EXPECT_EQ(IniReadString(data.file("config.ini"), "set", "RRDate", ""), "20241210") << c.name;
        } else {
            EXPECT_EQ(RRList().Items(), QStringList({"SH600000", "SZ000001"})) << c.name;
            EXPECT_EQ(IniReadString(data.file("config.ini"), "set", "RRDate", ""), c.rrDate) << c.name;
        }
    }
    // IsRR matches the lower-case id against the upper-case list.
    EXPECT_TRUE(IsRR("sh600030"));
    EXPECT_FALSE(IsRR("sh600000"));
    // The exact request, including the fixed callback name, the fields and the "_" value.
    EXPECT_EQ(lastTarget,
              "/api/qt/clist/get?cb=jQuery112403417830294459381_1704163512345&pn=1&pz=6000&po=1&np=1"
              "&ut=bdkfwq&fltt=2&invt=2&fid=f3&fs=b:BK0596+f:!50&fields=F13,F12&_=1704163512346");
    const QString log = QString::fromUtf8(ReadBytes(data.file("log.txt")));
    qsizetype at = 0;
    // Each marker is searched from where the previous one was found, so the steps must be logged
    // in this order.
    for (const char* step : {"GetRR1", "GetRR2", "GetRR2-1", "GetRR3", "GetRR4", "GetRR5"}) {
        at = log.indexOf(QLatin1String(step), at);
        EXPECT_GE(at, 0) << step;
    }
}

// A 500 answer keeps the stored list in memory and on disk and leaves RRDate at 20241130. Because
// that stamp is still last month's, the next call on the same day tries again, and this time it
// succeeds.
TEST_F(RRListRefresh, FailedDownloadKeepsLastMonthsListAndIsRetriedNextTime) {
    Stored("20241130", "SH600000\n");
    failing = true;
    RefreshRRList(today);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(RRList().Items(), QStringList{"SH600000"});
    EXPECT_EQ(ReadBytes(data.file("RRLst.ini")), "SH600000\n");
    EXPECT_EQ(IniReadString(data.file("config.ini"), "set", "RRDate", ""), "20241130");

    failing = false;
    RefreshRRList(today); // same day: still retried because the stamp is last month's
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(RRList().Items(), downloaded);
}
