// The quote cycle as the main window drives it: when a tick starts one, what
// its completion does, and the manual refresh that replaces the worker.
#include "MainTestSupport.h"

#include "core/AppGlobals.h"
#include "core/grid/StockGridModel.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {
// Lets one tick's cycle run to its end (worker, hand-overs, completion).
bool WaitIdle(TFMain& main) {
    // Polls for up to five seconds for a worker that exists and reports idle; false means the
    // cycle did not finish in time.
    return QTest::qWaitFor([&] { return main.QuoteWorker() && main.QuoteWorker()->IsIdle(); }, 5000);
}
} // namespace

// Requests that hang until released, as on a slow network. Shared with the
// workers, which may outlive the test's locals.
struct HangingRequests {
    // Both fields are atomic because the sender on a worker thread reads Release and increments
    // Sends while the test thread does the reverse.
    std::atomic_bool Release = false;
    std::atomic_int Sends = 0;
};

class MainCycleTest : public MainWindowTest {
protected:
    // Unlike NewMain, this sender records nothing and blocks each send in a 5 ms sleep loop until
    // Release is set. The shared_ptr capture keeps that state alive as long as any worker needs
    // it.
    std::unique_ptr<TFMain> HangingMain(std::shared_ptr<HangingRequests> hang) {
        TMainEnvironment env;
        env.Quotes = &FQuotes;
        env.GroupSender = [hang](TStockList&, const TQuoteRequest&) {
            ++hang->Sends;
            while (!hang->Release)
                QThread::msleep(5);
        };
        auto main = std::make_unique<TFMain>(std::move(env));
        main->CreateGrid();
        return main;
    }
};

TEST_F(MainCycleTest, TickStartsACycleOnlyWhenQuotesAreWanted) {
    struct Case {
        bool SaveFlow;
        bool MainVisible;
        bool DetailVisible;
        bool Wanted;
    };
    // With SaveFlow off, quotes are wanted whatever is visible. With it on, only a visible main
    // window or a visible detail window marked KeepsQuotesWanted wants them.
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {true, true, false, true},
        {true, false, true, true},
    };
    for (const Case& c : cases) {
        FSettings.Change([&](TSettings& s) { s.SaveFlow = c.SaveFlow; });
        auto main = NewMain();
        QWidget detail;
        // The detail window is registered under the name the main window looks up, with the option
        // that lets its visibility keep quotes wanted.
        Openers().AddWindow(QStringLiteral("FDetailInfo"), &detail, {.KeepsQuotesWanted = true});
        main->setVisible(c.MainVisible);
        detail.setVisible(c.DetailVisible);
        // Requests are counted relative to this value because FRequests is shared by every loop
        // iteration.
        const int before = FRequests->Count();

        QSignalSpy started(main.get(), &TFMain::cycleStarted);
        main->RefleshTimerTimer();
        // Waited for even when no cycle is expected, so that any cycle that did start finishes and
        // is counted before the checks.
        ASSERT_TRUE(WaitIdle(*main));
        EXPECT_EQ(main->QuotesWanted(), c.Wanted);
        EXPECT_EQ(started.count(), c.Wanted ? 1 : 0);
        EXPECT_EQ(FRequests->Count() > before, c.Wanted)
            << "SaveFlow " << c.SaveFlow << " main " << c.MainVisible << " detail " << c.DetailVisible;
    }
}

TEST_F(MainCycleTest, CompletionPaintsAndAnnouncesTheFirstQuotesOnce) {
    auto main = NewMain();
    main->FontSizeChange();
    QSignalSpy first(main.get(), &TFMain::firstQuotesArrived);
    QSignalSpy refreshed(main.get(), &TFMain::quotesRefreshed);

    ASSERT_TRUE(main->StartFirstCycle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 1; }, 5000));
    EXPECT_TRUE(DataReady);
    EXPECT_FALSE(main->FormImage().isNull()) << "the grid was painted onto the window";
    ASSERT_TRUE(WaitIdle(*main));

    // A second cycle must refresh again but must not emit firstQuotesArrived a second time.
    main->RefleshTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 2; }, 5000));
    EXPECT_EQ(first.count(), 1);
}

TEST_F(MainCycleTest, TickWhileACycleRunsStartsNothing) {
    auto hang = std::make_shared<HangingRequests>();
    auto main = HangingMain(hang);
    QSignalSpy started(main.get(), &TFMain::cycleStarted);

    main->RefleshTimerTimer();
    // Waiting for the first send ensures the cycle is really in progress before the extra ticks
    // arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hang->Sends == 1; }, 5000));
    main->RefleshTimerTimer();
    main->RefleshTimerTimer();
    EXPECT_EQ(started.count(), 1);
    hang->Release = true;
    ASSERT_TRUE(WaitIdle(*main));
    // A single send shows the two ticks during the hang were dropped, not queued for later.
    EXPECT_EQ(hang->Sends, 1);
}

TEST_F(MainCycleTest, ManualRefreshReplacesABusyWorkerWithoutWaitingForIt) {
    auto hang = std::make_shared<HangingRequests>();
    auto main = HangingMain(hang);
    // The timer is started so the test can check that replacing the worker leaves it running.
    main->StartRefreshTimer();
    main->RefleshTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hang->Sends == 1; }, 5000));
    // Only the address is kept for comparison; it is not dereferenced after the replacement.
    const TThrdMain* old = main->QuoteWorker();

    ShowActive(*main);
    // The key click reaches the window's shortcuts only once it is active, hence ShowActive just
    // before.
    QTest::keyClick(main.get(), Qt::Key_F5);

    // A different, idle worker straight after the key shows that F5 did not wait for the hanging
    // send to return.
    EXPECT_NE(main->QuoteWorker(), old);
    EXPECT_TRUE(main->QuoteWorker()->IsIdle());
    EXPECT_TRUE(main->RefleshTimer().isActive());
    hang->Release = true;
    main->RefleshTimerTimer();
    // The tick after the release must reach the new worker, raising the send count from 1 to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hang->Sends == 2; }, 5000)) << "the new worker runs cycles";
    ASSERT_TRUE(WaitIdle(*main));
}

TEST_F(MainCycleTest, RefreshTimerFollowsTheIntervalSetting) {
    FSettings.Change([](TSettings& s) { s.RefreshInterval = 7; });
    auto main = NewMain();
    EXPECT_FALSE(main->RefleshTimer().isActive()) << "off until the start-up starts it";
    main->StartRefreshTimer();
    // The setting is in seconds, so 7 becomes 7000 ms; Timer1 is expected at a fixed 60000 ms.
    EXPECT_EQ(main->RefleshTimer().interval(), 7000);
    EXPECT_EQ(main->Timer1().interval(), 60000);
    // PrepareClose must stop both timers and set the global AppClosing flag, which the fixture
    // destructor clears again.
    main->PrepareClose();
    EXPECT_FALSE(main->RefleshTimer().isActive());
    EXPECT_FALSE(main->Timer1().isActive());
    EXPECT_TRUE(AppClosing);
}
