// The stock pools: StockPoolPara.ini read back as written and checked, the
// membership rebuilt from a loopback screening service, and the screener's
// query runner that drops stale replies.

#include "core/net/Hosts.h"
#include "core/pools/PoolStockList.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/PoolRebuild.h"
#include "core/screener/ScreenRunner.h"
#include "core/screener/StockPoolPara.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>

namespace {
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// Creates one QCoreApplication for the whole run, only when none exists yet. argc and argv are
// static because Qt keeps referring to them for the application's lifetime.
void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_core_screener";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Builds one condition of each kind: a percent range (15 becomes 0.15), a sector whose caption
// contains a quote, a market range and a flag. Each call builds a new list, so the tests can
// compare against a fresh copy.
TSeltionFieldLst SampleList() {
    TSeltionFieldLst list;
    TSeltionField range;
    BuildRangeCondition(*ParaCatalogue().FindItem(QStringLiteral("ylnl01")), {QStringLiteral("15"), {}},
                        range);
    list.AddField(range);
    list.AddField(
        BuildSectorCondition(QStringLiteral("BK0475"), U8("银行\"x"), QStringLiteral("hy(BK0475)")));
    list.AddField(BuildMarketRangeCondition(1, U8("沪A")));
    list.AddField(BuildFlagCondition(*ParaCatalogue().FindItem(QStringLiteral("ggxg02"))));
    return list;
}

// Serialises the sample list and can replace one piece of the text, so each check case corrupts
// exactly one member.
QString PoolJson(const char* replaceFrom = nullptr, const char* replaceTo = nullptr) {
    QString json = SeltionFieldsToJson(SampleList());
    if (replaceFrom)
        json.replace(QLatin1String(replaceFrom), QLatin1String(replaceTo));
    return json;
}

TEST(StockPoolPara, FileRoundTripKeepsOrderAndValues) {
    ScopedDataDir dir;
    TStockPoolPara para;
    // With no file present, Load reports Missing and the names keep their defaults, numbered from
    // 1 (index 1 is 没定义2).
    EXPECT_EQ(para.Load(), TPoolFileState::Missing);
    EXPECT_EQ(para.PoolName[1], U8("没定义2"));
    para.PoolName[0] = U8("高收益");
    para.Condition[0] = PoolJson();
    ASSERT_TRUE(para.Save());
    // Reads the raw bytes so the member order written to disk can be checked, not just the values
    // read back.
    const QByteArray bytes = [&] {
        QFile f(TStockPoolPara::FilePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Members in their fixed order, all strings.
    EXPECT_TRUE(bytes.startsWith("{\"PoolName1\":\"")) << bytes.left(40).toStdString();
    EXPECT_LT(bytes.indexOf("PoolName3"), bytes.indexOf("Condition1"));
    // The condition JSON begins with the fixed serial-number item, and its FieldType is written as
    // a number.
    EXPECT_TRUE(PoolJson().startsWith(U8("[{\"TabSheetName\":\"\",\"SubControlName\":\"\",\"FieldCode\":"
                                         "\"sn\",\"FieldCaption\":\"序号\",\"FieldType\":3,")));
    TStockPoolPara back;
    ASSERT_EQ(back.Load(), TPoolFileState::Read);
    EXPECT_EQ(back.PoolName[0], U8("高收益"));
    EXPECT_EQ(back.PoolName[2], U8("没定义3"));
    // PoolList parses and checks the stored condition, giving an empty optional when the checks
    // fail.
    const std::optional<TSeltionFieldLst> list = back.PoolList(0);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->Count(), SampleList().Count());
    for (int i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->Items()[size_t(i)].FieldCode, SampleList().Items()[size_t(i)].FieldCode);
        EXPECT_EQ(list->Items()[size_t(i)].FieldCaption, SampleList().Items()[size_t(i)].FieldCaption);
    }
    EXPECT_EQ(ConditionString(*list), QLatin1String("[ylnl01(4|0.15)][hy(BK0475)][gf1][ggxg02]"));
    // Pool 2 has no condition, so it has no list.
    EXPECT_FALSE(back.PoolList(1).has_value());
}

TEST(StockPoolPara, PoolsThatDoNotPassTheChecksAreUndefined) {
    const struct {
        const char* what;
        QString condition;
    } cases[] = {
        {"unknown key", PoolJson("\"ylnl01\"", "\"zz01\"")},
        {"sector id", PoolJson("hy(BK0475)", "hy(BK0475)][gf1")},
        {"range value", PoolJson("0.15", "0.15)][gf1")},
        {"market range", PoolJson("\"gf1\"", "\"gf9\"")},
        {"flag value", PoolJson("\"ValueS\":\"ggxg02\"", "\"ValueS\":\"ggxg03\"")},
        {"fixed item", PoolJson("\"FieldCode\":\"code\"", "\"FieldCode\":\"x\"")},
        {"field type", PoolJson("\"FieldType\":3", "\"FieldType\":\"3\"")},
        {"not a list", QStringLiteral("{\"a\":1}")},
        {"only fixed items", SeltionFieldsToJson(TSeltionFieldLst())},
        {"a key twice",
         [] {
             // Appends a copy of item 3, the first condition after the three fixed items, so one
             // key appears twice.
             std::vector<TSeltionField> items = SampleList().Items();
             items.push_back(items[3]);
             TSeltionFieldLst twice;
             twice.Assign(items);
             return SeltionFieldsToJson(twice);
         }()},
    };
    for (const auto& c : cases) {
        TStockPoolPara para;
        para.Condition[0] = c.condition;
        // Every corrupted condition leaves the pool undefined instead of yielding a partial list.
        EXPECT_FALSE(para.PoolList(0).has_value()) << c.what;
    }
    TStockPoolPara para;
    // The stored relation text is ignored: replacing ">=" with "x" still gives the catalogue's
    // operator 4 in the query.
    para.Condition[0] = PoolJson("\">=\"", "\"x\"");
    ASSERT_TRUE(para.PoolList(0).has_value()) << "relations come from the catalogue";
    EXPECT_EQ(ConditionString(*para.PoolList(0)), QLatin1String("[ylnl01(4|0.15)][hy(BK0475)][gf1][ggxg02]"));
}

TEST(StockPoolPara, UnreadableFileIsReportedAsSuch) {
    ScopedDataDir dir;
    // Text that is not JSON, JSON that is not an object, and a member of the wrong type all count
    // as unreadable, and the names fall back to their defaults.
    for (const char* text : {"not json", "[1,2]", "{\"PoolName1\":5}"}) {
        QFile f(TStockPoolPara::FilePath());
        // Truncates the file on each pass, so each case reads only its own text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        TStockPoolPara para;
        EXPECT_EQ(para.Load(), TPoolFileState::Unreadable) << text;
        EXPECT_EQ(para.PoolName[0], U8("没定义1"));
    }
}

// A screening service that answers each condition with fixed codes, two to a
// page, and remembers what it was asked.
class PoolService {
public:
    // Maps a condition to the codes it returns. This map and the failing set are filled before any
    // request arrives and are only read afterwards.
    std::map<std::string, std::vector<std::string>> answers;
    std::set<std::string> failing;
    // "[slow]" is held for 600 ms so that a later request can overtake it.
    int delayMsFor(const std::string& c) const { return c == "[slow]" ? 600 : 0; }

    PoolService() {
        // The handler runs on the server's thread. Each request is recorded as "condition#page"
        // under the mutex, because the test thread reads the record through asked().
        FServer.server().Get("/Stock/JS.aspx", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string c = req.get_param_value("c");
            // A missing or non-positive page becomes page 1, since atoi gives 0 for an empty
            // parameter.
            const int page = std::max(1, std::atoi(req.get_param_value("p").c_str()));
            {
                std::lock_guard lock(FMutex);
                FAsked.push_back(c + "#" + std::to_string(page));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMsFor(c)));
            if (failing.count(c)) {
                res.status = 500;
                return;
            }
            const std::vector<std::string> codes =
                answers.count(c) ? answers.at(c) : std::vector<std::string>{};
            // Rounds up to two codes per page: 3 codes give 2 pages, and 0 codes give 0 pages.
            const int pages = int(codes.size() + 1) / 2;
            std::string results;
            // Page p holds codes 2(p-1) and 2p-1, each sent as "1,code,n".
            for (size_t i = size_t(page - 1) * 2; i < codes.size() && i < size_t(page) * 2; ++i)
                results += std::string(results.empty() ? "" : ",") + "\"1," + codes[i] + ",n\"";
            // The body is a script assignment of an object, which is the form the reply parser
            // reads.
            res.set_content("var kWqTzRcn={\"Results\":[" + results + "],\"AtPage\":" + std::to_string(page) +
                                ",\"PageCount\":" + std::to_string(pages) +
                                ",\"PageSize\":2,\"AllCount\":" + std::to_string(codes.size()) + "}",
                            "text/plain");
        });
        FServer.start();
        // Points the application's screening host at this loopback server.
        SetSimulatedBase(FServer.baseUrl());
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(FMutex);
        return FAsked;
    }

private:
    LoopbackServer FServer;
    std::mutex FMutex;
    std::vector<std::string> FAsked;
};

// Writes a single sector condition as pool JSON; its query is "[hy(code)]".
QString PoolCondition(const char* sector) {
    TSeltionFieldLst list;
    list.AddField(BuildSectorCondition(QLatin1String(sector), QStringLiteral("n"),
                                       QStringLiteral("hy(") + QLatin1String(sector) + QLatin1Char(')')));
    return SeltionFieldsToJson(list);
}

// Pools 1 and 3 are defined. Each stock's tag has one character per pool, Y or -, so 600002, found
// in both, reads "Y-Y" and an unlisted stock reads "---". BK1 has three codes and so needs both of
// its pages.
TEST(PoolRebuild, EveryPageOfEachDefinedPoolGivesTheTags) {
    ScopedDataDir dir;
    PoolService service;
    service.answers["[hy(BK1)]"] = {"600000", "600001", "600002"};
    service.answers["[hy(BK3)]"] = {"600002", "000001"};
    TStockPoolPara para;
    para.Condition[0] = PoolCondition("BK1");
    para.Condition[2] = PoolCondition("BK3");
    ASSERT_TRUE(para.Save());
    PoolStocks().Clear();
    RefleshPoolStocks(true);
    const struct {
        const char* code;
        const char* tag;
    } tags[] = {
        {"600000", "Y--"}, {"600001", "Y--"}, {"600002", "Y-Y"}, {"000001", "--Y"}, {"600519", "---"}};
    for (const auto& t : tags)
        EXPECT_EQ(PoolStocks().IsExist(QLatin1String(t.code)), QLatin1String(t.tag)) << t.code;
    // The undefined pool 2 sends nothing, not even an empty condition.
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"[hy(BK1)]#1", "[hy(BK1)]#2", "[hy(BK3)]#1"}));
    // With false, no stock stays in any pool, as 600002 shows.
    RefleshPoolStocks(false);
    EXPECT_EQ(PoolStocks().IsExist(QStringLiteral("600002")), QLatin1String("---"));
}

// Pool 1's request fails with status 500, so it keeps its earlier member 600000. Pool 2's earlier
// member 600001 is replaced by the service's answer, and the empty pool 3 adds nothing.
TEST(PoolRebuild, FailingPoolKeepsItsMembersAndTheOthersGoOn) {
    ScopedDataDir dir;
    PoolService service;
    service.answers["[hy(BK2)]"] = {"000002"};
    service.failing.insert("[hy(BK1)]");
    TStockPoolPara para;
    para.Condition[0] = PoolCondition("BK1");
    para.Condition[1] = PoolCondition("BK2");
    ASSERT_TRUE(para.Save());
    // Each pair is a pool number and a stock code.
    PoolStocks().ReplaceAll({{"1", "600000"}, {"2", "600001"}});
    RefleshPoolStocks(true);
    EXPECT_EQ(PoolStocks().IsExist(QStringLiteral("600000")), QLatin1String("Y--"));
    EXPECT_EQ(PoolStocks().IsExist(QStringLiteral("600001")), QLatin1String("---"));
    EXPECT_EQ(PoolStocks().IsExist(QStringLiteral("000002")), QLatin1String("-Y-"));
    // Membership is shared by all tests, so it is emptied before the next one runs.
    PoolStocks().Clear();
}

TEST(PoolRebuild, BackgroundRebuildSwapsInAndThenCallsBack) {
    EnsureApp();
    ScopedDataDir dir;
    PoolService service;
    service.answers["[hy(BK1)]"] = {"600000"};
    TStockPoolPara para;
    para.Condition[0] = PoolCondition("BK1");
    ASSERT_TRUE(para.Save());
    PoolStocks().Clear();
    QObject context;
    QString tagAtCallback;
    // The callback reads the tag at the moment it is called, which proves the new membership is
    // already in place by then.
    StartPoolRebuild(&context, true, [&] { tagAtCallback = PoolStocks().IsExist(QStringLiteral("600000")); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return !tagAtCallback.isEmpty(); }));
    EXPECT_EQ(tagAtCallback, QLatin1String("Y--"));
    PoolStocks().Clear();
}

TEST(ScreenRunner, StaleReplyIsDropped) {
    EnsureApp();
    PoolService service;
    service.answers["[slow]"] = {"600000"};
    service.answers["[fast]"] = {"000001"};
    // Each request asks for page 1 with 40 rows, and the finished signal carries the condition it
    // answers.
    TScreenRunner runner(nullptr, 50);
    QStringList delivered;
    QObject::connect(
        &runner, &TScreenRunner::finished, [&](const TScreenReply& reply, bool ok, const QString& condition) {
            delivered << condition + QLatin1Char('=') + (ok ? reply.Results.join(u';') : "failed");
        });
    runner.Request(QStringLiteral("[slow]"), 1, 40);
    // Waits long enough for the slow request to reach the server before the fast one overtakes it.
    QThread::msleep(100);
    runner.Request(QStringLiteral("[fast]"), 1, 40);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !delivered.isEmpty(); }));
    // Let the slow reply come in as well; it must not be delivered.
    ProcessEventsUntil([] { return false; }, 900);
    EXPECT_EQ(delivered, QStringList{QStringLiteral("[fast]=1,000001,n")});

    // Typing: only the last of a quick series of requests is asked for.
    delivered.clear();
    // Three requests in quick succession: only the last one is sent, so "[a]" never reaches the
    // server.
    for (const char* c : {"[a]", "[b]", "[fast]"})
        runner.RequestDebounced(QLatin1String(c), 1, 40);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !delivered.isEmpty(); }));
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(delivered, QStringList{QStringLiteral("[fast]=1,000001,n")});
    const auto asked = service.asked();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "[a]#1"), 0);
}
} // namespace
