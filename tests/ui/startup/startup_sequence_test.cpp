#include "StartupTestSupport.h"
#include "app/Startup.h"
#include "core/AppGlobals.h"
#include "core/cycle/WorkerThreads.h"
#include "core/grid/StockGridModel.h"
#include "core/net/Hosts.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/RegistryValues.h"
#include "core/tasks/ThrdTaskDo.h"
#include "platform/NoHotKeyService.h"
#include "ui/startup/ErrorMsg.h"
#include "ui/startup/Face.h"
#include "ui/ticker/RunLogLines.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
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

bool SplashGone(const TStartup& startup) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return startup.Face() == nullptr;
}
} // namespace

TEST_F(StartupTest, AFirstStartTracesItsStepsShowsQuotesAndLeavesItsStateBehind) {
    const QString stale = FDir.file("log.txt");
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
    const QStringList log = RunLogFileLines();
    EXPECT_TRUE(InOrder(log, {"---------------------",
                              "BeforCreateForm",
                              "GetCurDate1",
                              "GetTradeDate1",
                              "BeforCreateForm1",
                              "BeforCreateForm2",
                              "BeforCreateForm3",
                              "BeforCreateForm4",
                              "GetRR1",
                              "GetRR5",
                              "BeforCreateForm5",
                              "BeforCreateForm6",
                              "FMain",
                              "FErrorMsg",
                              "FAddSelfStock",
                              "FThreshold",
                              "FMsgLst",
                              "AfterCreateForm",
                              "",
                              "2024-01-02 09:30:00:主线程A股     refused"}))
        << log.join('\n').toStdString();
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
