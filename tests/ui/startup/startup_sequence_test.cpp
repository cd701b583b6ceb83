#include "StartupTestSupport.h"
#include "app/Startup.h"
#include "core/AppGlobals.h"
#include "core/cycle/MarketClock.h"
#include "core/cycle/WorkerThreads.h"
#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/RRList.h"
#include "core/settings/RegistryValues.h"
#include "core/tasks/ThrdTaskDo.h"
#include "platform/NoHotKeyService.h"
#include "ui/startup/ErrorMsg.h"
#include "ui/startup/Face.h"
#include "ui/ticker/AddSelfStock.h"
#include "ui/ticker/RunLogLines.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Lets a test hold the quote cycle inside its request.
struct TSenderGate {
    std::mutex mutex;
    std::condition_variable cond;
    bool open = true;
    int entered = 0;
    std::atomic_int afterShutDown{0};
    std::atomic_bool shutDown{false};

    void Close() {
        std::lock_guard lock(mutex);
        open = false;
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        cond.notify_all();
    }
    int Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        RedirectRegistryValues(FDir.file("registry.ini"));
        RRList().Clear();
        FOptions.DataDir = FDir.path();
        FOptions.MainEnv.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
        FOptions.FirstRun.OpenDocument = [this](const QString& path) {
            FOpened << path;
            return true;
        };
        FOptions.FirstRun.ShowWelcome = [this] { ++FWelcomes; };
        FOptions.ColorDepth = [] { return 32; };
        FOptions.WorkerStopBoundMs = 5000;
    }
    void TearDown() override {
        RedirectRegistryValues(QString());
        SetSimulatedBase(QString());
        RunLogLines().Clear();
        AppClosing = false;
        DataReady = false;
    }
    // The quote requests go through the gate before the real fetch.
    void GateTheCycle(const std::shared_ptr<TSenderGate>& gate) {
        FOptions.MainEnv.GroupSender = [gate](TStockList& list, const TQuoteRequest& request) {
            {
                std::unique_lock lock(gate->mutex);
                ++gate->entered;
                gate->cond.notify_all();
                gate->cond.wait_for(lock, 10s, [&] { return gate->open; });
            }
            if (gate->shutDown)
                ++gate->afterShutDown;
            SendGroupRequest(list, request);
        };
    }

    ScopedDataDir FDir;
    TStartupOptions FOptions;
    QStringList FOpened;
    int FWelcomes = 0;
};

// Line for line; a "*" at the end (or start) of a wanted line stands for
// any text there (a date, an address).
bool LinesMatch(const QStringList& lines, const QStringList& wanted) {
    if (lines.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& w = wanted[i];
        const bool ok = w.endsWith('*')     ? lines[i].startsWith(w.chopped(1))
                        : w.startsWith('*') ? lines[i].endsWith(w.mid(1))
                                            : lines[i] == w;
        if (!ok)
            return false;
    }
    return true;
}

// The first A-share row of the grid, or null.
TRow* FirstAShareRow(const TStockGridModel& grid) {
    for (const auto& bk : grid.BKs())
        for (const auto& row : bk->Rows())
            if (row->StockID().startsWith("sh") || row->StockID().startsWith("sz"))
                return row.get();
    return nullptr;
}

bool SplashGone(const TStartup& startup) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return startup.Face() == nullptr;
}
} // namespace

TEST_F(StartupTest, AFirstStartTracesItsStepsShowsQuotesAndLeavesItsStateBehind) {
    // However slow the machine, the lookups answer within the bound, so
    // their lines come where the start-up waits for them.
    FOptions.LookupBound = 120s;
    {
        TStartup startup(FOptions);
        ASSERT_EQ(TaskQueue(), startup.TaskQueue());
        ASSERT_TRUE(startup.StartupPrepare());
        ASSERT_NE(startup.Face(), nullptr);
        EXPECT_TRUE(startup.Face()->isVisible());
        EXPECT_EQ(startup.Face()->StatusLabel()->text(), QStringLiteral("正在开启..."));
        EXPECT_TRUE(startup.SimulatedData());

        startup.CreateForms();
        EXPECT_EQ(FWelcomes, 1);
        EXPECT_EQ(Openers().Window(QStringLiteral("FErrorMsg")), startup.ErrorMsg());
        startup.AfterCreateForms();
        EXPECT_TRUE(startup.Main()->isVisible());
        ASSERT_TRUE(ProcessEventsUntil([&] { return SplashGone(startup); }))
            << "the first cycle hides the splash";
        EXPECT_TRUE(DataReady);
        EXPECT_GT(startup.Main()->GridModel()->BKCount(), 0);

        startup.Main()->GridModel()->ExpandBK(true);
        RunLogLines().Add(QStringLiteral("2024-01-02 09:30:00:主线程A股     refused"));
        startup.ShutDown();
        EXPECT_EQ(TaskQueue(), nullptr);
        EXPECT_EQ(WorkerThreads().Count(), 0);
    }
    // The whole trace, line for line: every window's name in the start-up
    // order, and the lookups' lines where the waits put them.
    const QStringList trace = {
        "---------------------", "BeforCreateForm", "GetCurDate1", "GetCurDate2:*", "GetCurDate3",
        "GetTradeDate1", "GetStockInfo1", "GetStockInfo2", "GetStockInfo3:*", "GetStockInfo4",
        "GetStockInfo5", "GetStockInfo6", "BeforCreateForm1", "BeforCreateForm2", "BeforCreateForm3",
        "BeforCreateForm4", "GetRR1", "GetRR2", "GetRR2-1", "GetRR3", "GetRR4", "GetRR5", "BeforCreateForm5",
        "BeforCreateForm6", "FMain", "FDetailInfo", "FErrorMsg", "FAddSelfStock", "FDayShape", "FBanKuai",
        "FBKStocks", "FUnusual", "FAList", "FStockLX", "FStockSurvey", "FThreshold", "FMsgLst", "FNewStock",
        "FUnusualSettion", "FStockSelection", "FBKSelecttion", "FOverallView", "FOutIndex", "FYDDetail",
        "AfterCreateForm",
        // No hot keys offscreen: said once in the trace, once among the errors.
        "TFMain.RegisterHotKeys: hot keys are unavailable on this desktop", "",
        "*:TFMain.RegisterHotKeys     hot keys are unavailable on this desktop",
        "2024-01-02 09:30:00:主线程A股     refused"};
    const QStringList log = RunLogFileLines();
    EXPECT_TRUE(LinesMatch(log, trace)) << log.join('\n').toStdString();
    const QString config = ConfigIniFile();
    EXPECT_EQ(IniReadString(config, "set", "BKExpand", {}), QStringLiteral("我的板块,-1;"));
    EXPECT_NE(IniReadString(config, "LastInfo", "FMain_Left", {}), QString());
    EXPECT_NE(IniReadString(config, "LastInfo", "FErrorMsg_Top", {}), QString());
    EXPECT_EQ(IniReadString(config, "LastInfo", "ShowVerHelp", {}), QStringLiteral("14.7"));
}

// Nothing to fetch means no cycle ever completes: the splash must not wait for one.
TEST_F(StartupTest, AnEmptyWatchListDoesNotKeepTheSplash) {
    ASSERT_TRUE(IniWriteString(FDir.file("SelfStock.ini"), "set", "Stocks", ";"));
    TStartup startup(FOptions);
    ASSERT_TRUE(startup.StartupPrepare());
    startup.CreateForms();
    startup.AfterCreateForms();
    EXPECT_TRUE(SplashGone(startup));
    EXPECT_TRUE(startup.Main()->isVisible());
}

// The first cycle hangs in its request: the splash goes after its bound, and
// the shut-down neither waits for the request nor lets it reach the windows.
TEST_F(StartupTest, AHangingFirstCycleNeitherHoldsTheSplashNorOutlivesTheWindows) {
    auto gate = std::make_shared<TSenderGate>();
    gate->Close();
    GateTheCycle(gate);
    FOptions.SplashBound = 100ms;
    FOptions.WorkerStopBoundMs = 200;
    {
        TStartup startup(FOptions);
        ASSERT_TRUE(startup.StartupPrepare());
        startup.CreateForms();
        startup.AfterCreateForms();
        ASSERT_TRUE(ProcessEventsUntil([&] { return gate->Entered() > 0; }));
        EXPECT_TRUE(ProcessEventsUntil([&] { return SplashGone(startup); }));
        EXPECT_FALSE(DataReady);
        startup.ShutDown();
        gate->shutDown = true;
    }
    gate->Open(); // the request returns after every window is gone
    ProcessEventsUntil([&] { return WorkerThreads().Count() == 0; }, 5000);
    EXPECT_EQ(WorkerThreads().Count(), 0);
    EXPECT_LE(gate->afterShutDown, 1) << "no further request once the program closes";
}

TEST_F(StartupTest, QueuedTasksAreFreedAtShutDown) {
    struct TCounted : TTaskObj {
        TCounted(std::atomic_int& freed) : TTaskObj(nullptr, {}), FFreed(freed) {}
        ~TCounted() override { ++FFreed; }
        std::atomic_int& FFreed;
    };
    std::atomic_int freed{0};
    TStartup startup(FOptions);
    ASSERT_TRUE(startup.StartupPrepare());
    startup.CreateForms();
    startup.AfterCreateForms();
    for (int i = 0; i < 3; ++i)
        TaskQueue()->AddTask(std::make_unique<TCounted>(freed));
    startup.ShutDown();
    EXPECT_EQ(freed, 3);
}

// The margin list comes only after the windows and the grid are made: the
// rows made without it take their flag when it comes, through the start-up.
TEST_F(StartupTest, ALateMarginListReachesTheRowsMadeBeforeIt) {
    HeldServer list;
    ASSERT_TRUE(IniWriteString(FDir.file("config.ini"), "Hosts", "List", list.baseUrl()));
    FOptions.LookupBound = 100ms;
    TStartup startup(FOptions);
    ASSERT_TRUE(startup.StartupPrepare());
    startup.CreateForms();
    startup.AfterCreateForms();
    TRow* row = FirstAShareRow(*startup.Main()->GridModel());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsRR());
    ASSERT_TRUE(ProcessEventsUntil([&] { return list.Requests() > 0; }));
    list.SetBody(MarginListReply({row->StockID()}));
    list.Release();
    EXPECT_TRUE(ProcessEventsUntil([&] { return row->IsRR(); }));
}

// Last month's list is on file and this month's download fails at the start:
// the list stays, and the next minute's tick downloads it again.
TEST_F(StartupTest, AFailedMonthlyMarginRefreshIsTriedAgainAtTheNextTick) {
    HeldServer list;
    list.Release(); // an empty reply: the download fails
    const QString config = FDir.file("config.ini");
    ASSERT_TRUE(IniWriteString(config, "Hosts", "List", list.baseUrl()));
    ASSERT_TRUE(IniWriteString(config, "set", "RRDate", "20000105"));
    ASSERT_TRUE(SaveRRListFile(FDir.file("RRLst.ini"), {"SZ000002"}));
    FOptions.LookupBound = 120s;
    TStartup startup(FOptions);
    ASSERT_TRUE(startup.StartupPrepare());
    startup.CreateForms();
    startup.AfterCreateForms();
    const int afterStart = list.Requests();
    EXPECT_GE(afterStart, 1);
    EXPECT_EQ(RRList().Items(), QStringList{"SZ000002"}) << "a failed download keeps the list on file";
    TRow* row = FirstAShareRow(*startup.Main()->GridModel());
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->IsRR());

    list.SetBody(MarginListReply({row->StockID()}));
    TMarketClock& clock = startup.Main()->MarketClock();
    clock.MarketClockTick();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !clock.Busy(); }, 20000));
    EXPECT_GT(list.Requests(), afterStart);
    EXPECT_TRUE(row->IsRR());
    EXPECT_EQ(RRList().Items(), QStringList{row->StockID().toUpper()});
    EXPECT_EQ(IniReadString(config, "set", "RRDate", {}).left(6), QDate::currentDate().toString("yyyyMM"));
}

// The search dialog the window table makes adds to the grid the start-up
// made: with a fixed sector current, the security goes to a sector of the
// user's, and the dialog says where.
TEST_F(StartupTest, TheSearchDialogAddsToAUserSectorWhileAFixedOneIsCurrent) {
    TStartup startup(FOptions);
    ASSERT_TRUE(startup.StartupPrepare());
    startup.CreateForms();
    startup.AfterCreateForms();
    TStockGridModel& grid = *startup.Main()->GridModel();
    grid.ShowFixBK(QStringLiteral("昨日涨停"));
    TBK* fixed = grid.GetBk(QStringLiteral("昨日涨停"));
    ASSERT_NE(fixed, nullptr);
    for (const auto& bk : grid.BKs())
        bk->SetCurBK(bk.get() == fixed);
    ASSERT_EQ(grid.GetCurBK(), fixed);
    TFAddSelfStock* dialog = startup.AddSelfStock();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    QTest::keyClicks(dialog->Edit1, QStringLiteral("if2012"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return dialog->ListBox1->count() == 1; }));
    dialog->ListBox1->setCurrentRow(0);
    QTest::keyClick(dialog->Edit1, Qt::Key_F12);
    EXPECT_TRUE(grid.IsExistStock(QStringLiteral("IF20121")));
    for (const auto& row : fixed->Rows())
        EXPECT_NE(row->StockID(), QStringLiteral("IF20121"));
    EXPECT_TRUE(dialog->lblHint->text().contains(QStringLiteral("昨日涨停")))
        << dialog->lblHint->text().toStdString();
}
