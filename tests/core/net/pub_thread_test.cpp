/*
 * Checks the background fetch started by StartPubThread: on which thread its callback runs, what
 * it delivers on failure or an empty URL, and that it neither calls into a destroyed context nor
 * holds up shutdown. The fixture serves a quick /hq reply and a /slow one that hangs on a promise
 * until released, and switches the ErrorReportQueue on for each test. Recorder builds the
 * callback, storing text, calling thread and queued report count in a shared Delivery that
 * outlives any late call. TearDown releases /slow, waits for every fetch thread to end, and resets
 * AppClosing and the queue.
 */
#include "NetTestSupport.h"
#include "core/AppGlobals.h"
#include "core/cycle/PubThread.h"
#include "core/log/ErrorReports.h"
#include "support/TestSupport.h"

#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

namespace {

// reportsSeenAtDelivery stays -1 unless the callback ran.
struct Delivery {
    bool called = false;
    QString text;
    QThread* thread = nullptr;
    int reportsSeenAtDelivery = -1;
};

TThearFinishedEventStr Recorder(const std::shared_ptr<Delivery>& d) {
    return [d](const QString& text) {
        d->called = true;
        d->text = text;
        d->thread = QThread::currentThread();
        // Draining here empties the queue, so any report already queued at delivery would be
        // counted here and missing from the test's own drain.
        d->reportsSeenAtDelivery = int(ErrorReportQueue::instance().drain().size());
    };
}

class PubThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ErrorReportQueue::instance().drain();
        ErrorReportQueue::instance().setAccepting(true);
        FServer.server().Get("/hq", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("v_sh600000=\"1~浦发银行\";", "text/plain; charset=utf-8");
        });
        // Holds the server's worker until FGate is set, for at most 10 seconds, keeping the fetch
        // thread busy mid-request.
        FServer.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            FRelease.wait_for(std::chrono::seconds(10));
            res.set_content("late", "text/plain");
        });
        FServer.start();
    }
    void TearDown() override {
        // Releases any /slow request still waiting so the thread count can reach zero. A promise
        // can be satisfied only once, so a test that sets FGate itself must replace it first.
        FGate.set_value();
        EXPECT_TRUE(SpinUntil([] { return RunningPubThreads() == 0; }));
        AppClosing = false;
        ErrorReportQueue::instance().setAccepting(false);
        ErrorReportQueue::instance().drain();
    }
    QString url(const char* path) const { return FServer.baseUrl() + QLatin1String(path); }

    std::promise<void> FGate;
    // Built from FGate, which therefore has to be declared above it.
    std::shared_future<void> FRelease = FGate.get_future().share();
    LoopbackServer FServer;
    QObject FContext;
};

TEST_F(PubThreadTest, SynDeliversOnTheMainThread) {
    auto d = std::make_shared<Delivery>();
    StartPubThread(url("/hq"), "UTF8", "syn", "个股", &FContext, Recorder(d));
    ASSERT_TRUE(SpinUntil([&] { return d->called && RunningPubThreads() == 0; }));
    EXPECT_EQ(d->thread, QThread::currentThread());
    EXPECT_EQ(d->text, QStringLiteral("v_sh600000=\"1~浦发银行\";"));
    EXPECT_TRUE(ErrorReportQueue::instance().drain().isEmpty());
}

TEST_F(PubThreadTest, AFailureIsDeliveredEmptyAndReportedAfterwards) {
    auto d = std::make_shared<Delivery>();
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(UnusedLoopbackPort());
    // The unused port refuses the connection; the thread's name, 新股, ends up as the suffix of the
    // report's Where.
    StartPubThread(refused, "936", "syn", "新股", &FContext, Recorder(d));
    ASSERT_TRUE(SpinUntil([&] { return d->called && RunningPubThreads() == 0; }));
    EXPECT_TRUE(d->text.isEmpty());
    // 0 means no report had been queued yet when the callback ran; the one report arrives only
    // after delivery.
    EXPECT_EQ(d->reportsSeenAtDelivery, 0);
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Where, QStringLiteral("ThrdPub公共线程-新股"));
    EXPECT_FALSE(reports[0].Msg.isEmpty());
}

TEST_F(PubThreadTest, EmptyUrlDeliversEmptyTextAndReportsNothing) {
    auto d = std::make_shared<Delivery>();
    StartPubThread(QString(), "UTF8", "syn", "空", &FContext, Recorder(d));
    ASSERT_TRUE(SpinUntil([&] { return d->called && RunningPubThreads() == 0; }));
    EXPECT_TRUE(d->text.isEmpty());
    EXPECT_TRUE(ErrorReportQueue::instance().drain().isEmpty());
}

TEST_F(PubThreadTest, OtherDeliveryTypesCallBackOnTheFetchThread) {
    auto d = std::make_shared<Delivery>();
    StartPubThread(url("/hq"), "UTF8", "asyn", "个股", &FContext, Recorder(d));
    // No spinning is needed here, because the callback runs on the fetch thread itself rather than
    // through the main thread.
    EXPECT_TRUE(WaitForPubThreads(10000));
    EXPECT_TRUE(d->called);
    EXPECT_NE(d->thread, QThread::currentThread());
}

TEST_F(PubThreadTest, ADestroyedContextIsNeverCalled) {
    auto duringFetch = std::make_shared<Delivery>();
    auto* context = new QObject;
    StartPubThread(url("/slow"), "UTF8", "syn", "关联", context, Recorder(duringFetch));
    delete context;
    // Lets /slow answer now, then swaps in a fresh promise so TearDown's set_value does not throw
    // on an already satisfied one.
    FGate.set_value();
    FGate = {};
    EXPECT_TRUE(SpinUntil([] { return RunningPubThreads() == 0; }));
    EXPECT_FALSE(duringFetch->called);

    // Destroyed while the thread already waits for the main thread.
    auto duringHandOver = std::make_shared<Delivery>();
    context = new QObject;
    StartPubThread(QString(), "UTF8", "syn", "关联", context, Recorder(duringHandOver));
    // No events are processed during the pause, so the hand-over cannot run before the context is
    // deleted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delete context;
    EXPECT_TRUE(SpinUntil([] { return RunningPubThreads() == 0; }));
    EXPECT_FALSE(duringHandOver->called);
}

TEST_F(PubThreadTest, ShutDownReleasesAThreadWaitingForTheMainThread) {
    auto d = std::make_shared<Delivery>();
    StartPubThread(QString(), "UTF8", "syn", "退出", &FContext, Recorder(d));
    // The main thread is busy shutting down and does not serve the hand-over
    // (the pause lets the thread reach the hand-over first, as it usually will).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Setting AppClosing must let the waiting thread finish without the main thread ever serving
    // it.
    AppClosing = true;
    EXPECT_TRUE(WaitForPubThreads(10000));
    // Processing events now would run any delivery still queued; the callback must still not have
    // been called.
    QCoreApplication::processEvents();
    EXPECT_FALSE(d->called);
}

} // namespace
