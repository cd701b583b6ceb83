// The side windows' worker shape: request in, parsed result out on the main
// thread, the newest request only, and nothing that holds up shut-down.
#include "CycleTestSupport.h"

#include "core/AppGlobals.h"
#include "core/cycle/IdleRequestWorker.h"
#include "core/cycle/WorkerThreads.h"
#include "core/net/WebFetch.h"
#include "support/HeldServer.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <set>
#include <utility>

namespace {

// A fetch that blocks on the words in `held` until they are released.
class Gate {
public:
    explicit Gate(std::set<QString> held = {}) : FHeld(std::move(held)) {}
    void Wait(const QString& word) {
        std::unique_lock lock(FMutex);
        ++FFetches;
        FCond.notify_all();
        FCond.wait(lock, [&] { return !FHeld.contains(word); });
    }
    void Hold(const QString& word) {
        std::lock_guard lock(FMutex);
        FHeld.insert(word);
        FFetches = 0;
    }
    void Release(const QString& word) {
        std::lock_guard lock(FMutex);
        FHeld.erase(word);
        FCond.notify_all();
    }
    bool WaitForFetches(int n) {
        std::unique_lock lock(FMutex);
        return FCond.wait_for(lock, std::chrono::seconds(10), [&] { return FFetches >= n; });
    }

private:
    std::mutex FMutex;
    std::condition_variable FCond;
    std::set<QString> FHeld;
    int FFetches = 0;
};

struct Delivered {
    QString Request;
    int Result = 0;
    bool OnMainThread = false;
};

using TWorker = TIdleRequestWorker<QString, int>;

class IdleRequestWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureCoreApp(); }
    void TearDown() override {
        FGate.Release(QStringLiteral("slow"));
        EXPECT_TRUE(FInFlight.waitForNone(10000));
        QCoreApplication::processEvents();
        AppClosing = false;
    }
    std::unique_ptr<TWorker> NewWorker() {
        return std::make_unique<TWorker>(
            QStringLiteral("TThrdTest"),
            [this](const QString& request) {
                FGate.Wait(request);
                return int(request.size());
            },
            [this](const QString& request, int result) {
                FDelivered.append({request, result, QThread::currentThread() == qApp->thread()});
            },
            &FInFlight);
    }

    Gate FGate{{QStringLiteral("slow")}};
    DetachedThreadCount FInFlight;
    QList<Delivered> FDelivered;
};

TEST_F(IdleRequestWorkerTest, TheParsedResultArrivesOnTheMainThreadAndTheWorkerIdlesAgain) {
    auto worker = NewWorker();
    worker->Post(QStringLiteral("abc"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FDelivered.size() == 1; }));
    EXPECT_EQ(FDelivered[0].Request, QStringLiteral("abc"));
    EXPECT_EQ(FDelivered[0].Result, 3);
    EXPECT_TRUE(FDelivered[0].OnMainThread);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !worker->Busy(); }));
    worker->Post(QStringLiteral("abcd"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FDelivered.size() == 2; }));
    EXPECT_EQ(FDelivered[1].Result, 4);
}

// A slow answer must neither hold up nor replace the newer one, and is
// still fetched to its end on a thread of its own.
TEST_F(IdleRequestWorkerTest, OnlyTheNewestRequestDelivers) {
    auto worker = NewWorker();
    worker->Post(QStringLiteral("slow"));
    ASSERT_TRUE(FGate.WaitForFetches(1));
    worker->Post(QStringLiteral("fast"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FDelivered.size() == 1; }));
    EXPECT_EQ(FDelivered[0].Request, QStringLiteral("fast"));
    FGate.Release(QStringLiteral("slow"));
    ASSERT_TRUE(FInFlight.waitForNone(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(FDelivered.size(), 1);
}

// Hidden window (Cancel) or destroyed window: a fetch that ends afterwards
// delivers nothing, and destroying the owner does not wait for the fetch.
TEST_F(IdleRequestWorkerTest, NothingArrivesAfterCancelOrDestruction) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        FGate.Hold(QStringLiteral("slow"));
        auto worker = NewWorker();
        worker->Post(QStringLiteral("slow"));
        ASSERT_TRUE(FGate.WaitForFetches(1));
        if (destroy)
            worker.reset();
        else
            worker->Cancel();
        FGate.Release(QStringLiteral("slow"));
        ASSERT_TRUE(FInFlight.waitForNone(10000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(FDelivered.isEmpty());
    }
}

// Shut-down's one wait wakes an idle worker at once and a busy one as soon
// as its fetch returns; its result is not handed over any more.
TEST_F(IdleRequestWorkerTest, ShutDownWaitsForIdleAndBusyWorkersAlike) {
    auto idle = NewWorker();
    idle->Post(QStringLiteral("x"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FDelivered.size() == 1 && !idle->Busy(); }));
    auto busy = NewWorker();
    busy->Post(QStringLiteral("slow"));
    ASSERT_TRUE(FGate.WaitForFetches(2));
    AppClosing = true;
    EXPECT_FALSE(WorkerThreads().TerminateAll(100));
    FGate.Release(QStringLiteral("slow"));
    EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(FDelivered.size(), 1);
}

// A window asks again while a fetch from a slow host is out, and once more
// in the moment after the fetch ended but before its result was handed
// over: both asks see the worker busy and wait, and the delivery, the step
// in which the worker turns idle, sends the waiting request.
TEST(IdleRequestWorkerHandOver, TheWorkerTurnsIdleInTheStepThatHandsTheResultOver) {
    EnsureCoreApp();
    HeldServer server(
        [](const httplib::Request& req, int serial) { return req.path + "#" + std::to_string(serial); });
    server.Hold();
    DetachedThreadCount inFlight;
    QStringList delivered;
    bool waiting = false;
    std::unique_ptr<TIdleRequestWorker<QString, QString>> worker;
    const auto ask = [&](const QString& path) {
        if (worker->Busy())
            waiting = true;
        else
            worker->Post(path);
    };
    worker = std::make_unique<TIdleRequestWorker<QString, QString>>(
        QStringLiteral("TThrdTest"),
        [&server](const QString& path) {
            return GetUrlText(server.baseUrl() + path, QStringLiteral("UTF8"), QStringLiteral("test"));
        },
        [&](const QString&, QString text) {
            EXPECT_FALSE(worker->Busy()) << "idle when its result is handed over";
            delivered << text;
            if (std::exchange(waiting, false))
                ask(QStringLiteral("/again"));
        },
        &inFlight);

    ask(QStringLiteral("/first"));
    ASSERT_TRUE(server.WaitForReceived(1));
    ask(QStringLiteral("/during"));
    EXPECT_TRUE(waiting) << "a fetch is out";
    server.Release();
    ASSERT_TRUE(inFlight.waitForNone(10000));
    EXPECT_TRUE(worker->Busy()) << "the fetch ended, its result is not handed over yet";
    ASSERT_TRUE(ProcessEventsUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("/first#1"), QStringLiteral("/again#2")}));
    EXPECT_FALSE(worker->Busy());
    EXPECT_FALSE(waiting);
}

// A hidden window cancels a fetch that is still out at the slow host: the
// worker is idle at once, and the next request is fetched and delivered
// while the cancelled one still waits for its answer.
TEST(IdleRequestWorkerHandOver, ACancelledWorkerIsIdleAtOnceAndTakesTheNextRequest) {
    EnsureCoreApp();
    HeldServer server([](const httplib::Request& req, int) { return req.path; });
    DetachedThreadCount inFlight;
    QStringList delivered;
    TIdleRequestWorker<QString, QString> worker(
        QStringLiteral("TThrdTest"),
        [&server](const QString& path) {
            return GetUrlText(server.baseUrl() + path, QStringLiteral("UTF8"), QStringLiteral("test"));
        },
        [&](const QString&, QString text) { delivered << text; }, &inFlight);
    server.Hold();
    worker.Post(QStringLiteral("/cancelled"));
    ASSERT_TRUE(server.WaitForReceived(1));
    worker.Cancel();
    EXPECT_FALSE(worker.Busy());
    worker.Post(QStringLiteral("/next"));
    EXPECT_TRUE(worker.Busy());
    ASSERT_TRUE(server.WaitForReceived(2));
    server.Release();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !worker.Busy(); }));
    ASSERT_TRUE(inFlight.waitForNone(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList{QStringLiteral("/next")});
}

} // namespace
