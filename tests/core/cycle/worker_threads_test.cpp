/*
 * Checks the process-wide registry of worker threads and the one-shot worker's hand-over to the
 * main thread. Each live TIdleWorker is counted in WorkerThreads() until it is destroyed, and
 * TerminateAll wakes and joins idle workers. TOneShotWorker::CallOnMainThread runs its function on
 * the main thread and waits for it when the main thread processes events. It returns false without
 * running the function when a stop request or the destruction of its context comes first. A
 * disposed worker that is still busy leaves the registry on its own once its job ends.
 */
#include "CycleTestSupport.h"

#include "core/cycle/OneShotWorker.h"
#include "core/cycle/WorkerThreads.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// Idles until woken for work or asked to stop, like every long-lived worker.
class TIdleWorker final : public TWorkerThread {
public:
    // Starting in the constructor means each instance is already running when a test counts it or
    // calls TerminateAll.
    TIdleWorker() : TWorkerThread(QStringLiteral("TIdleWorker")) { start(); }
    // Stopping and joining here lets a destroyed worker leave the registry, which
    // DestroyedWorkerLeavesTheRegistry checks.
    ~TIdleWorker() override { stopAndJoin(); }

protected:
    void run() override {
        auto lock = lockSignal();
        // The predicate is never true, so only a stop request can end this wait; the finished()
        // checks after TerminateAll depend on that.
        waitUntil(lock, [] { return false; });
    }
};

class WorkerThreadsTest : public ::testing::Test {
protected:
    // The hand-over tests pump events through QCoreApplication, so an application object must
    // exist first.
    void SetUp() override { EnsureCoreApp(); }
};
} // namespace

TEST_F(WorkerThreadsTest, TerminateAllWakesIdleWorkersAndJoinsThem) {
    // The registry is shared by the whole process, so counts are compared with a baseline taken
    // here.
    const int before = WorkerThreads().Count();
    TIdleWorker a, b;
    EXPECT_EQ(WorkerThreads().Count(), before + 2);
    // True here requires both idle workers to have been woken and joined within the given limit.
    EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    EXPECT_TRUE(a.finished());
    EXPECT_TRUE(b.finished());
}

TEST_F(WorkerThreadsTest, DestroyedWorkerLeavesTheRegistry) {
    const int before = WorkerThreads().Count();
    { TIdleWorker worker; }
    EXPECT_EQ(WorkerThreads().Count(), before);
}

// The main thread is busy shutting down and never runs the hand-over: the stop
// request must release the waiting worker, and the function must never run.
TEST_F(WorkerThreadsTest, StopReleasesAHandOverTheMainThreadNeverRuns) {
    QObject context;
    // result starts true, so reading false afterwards proves CallOnMainThread reported the
    // refusal.
    std::atomic_bool ran{false}, returned{false}, result{true};
    TOneShotWorker worker(QStringLiteral("handover"), &context, [&](TOneShotWorker& self) {
        result = self.CallOnMainThread([&] { ran = true; });
        returned = true;
    });
    // No events are processed before this call, so the queued function cannot have run when the
    // stop arrives.
    EXPECT_TRUE(WorkerThreads().TerminateAll(10000));
    EXPECT_TRUE(returned);
    EXPECT_FALSE(result);
    // Flushing queued events after the stop shows that the dropped function is never run late.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(WorkerThreadsTest, HandOverRunsOnTheMainThreadAndWaitsForIt) {
    QObject context;
    std::atomic_bool result{false};
    Qt::HANDLE ranOn = nullptr;
    TOneShotWorker worker(QStringLiteral("handover"), &context, [&](TOneShotWorker& self) {
        result = self.CallOnMainThread([&] { ranOn = QThread::currentThreadId(); });
    });
    // The worker blocks until the main thread runs the queued function, so events must be pumped
    // here or it never finishes.
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.finished(); }));
    EXPECT_TRUE(result);
    EXPECT_EQ(ranOn, QThread::currentThreadId());
}

TEST_F(WorkerThreadsTest, HandOverToADestroyedContextIsDroppedNotWaitedFor) {
    auto context = std::make_unique<QObject>();
    std::atomic_bool queued{false}, ran{false}, result{true};
    TOneShotWorker worker(QStringLiteral("handover"), context.get(), [&](TOneShotWorker& self) {
        queued = true;
        result = self.CallOnMainThread([&] { ran = true; });
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return queued.load(); }));
    // queued is set just before the hand-over, so the context goes away while the call is queued
    // or waiting; either way the worker must finish with false.
    context.reset();
    ASSERT_TRUE(ProcessEventsUntil([&] { return worker.finished(); }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
}

// A disposed worker whose job is still running must finish and free itself later.
TEST_F(WorkerThreadsTest, DisposedBusyWorkerFinishesOnItsOwn) {
    QObject context;
    std::atomic_bool release{false}, jobEnded{false};
    // The job spins until release is set, so it is still running when it is disposed.
    auto worker = std::make_unique<TOneShotWorker>(QStringLiteral("busy"), &context, [&](TOneShotWorker&) {
        while (!release)
            QThread::msleep(1);
        jobEnded = true;
    });
    // Taken while this worker is registered, so finishing should lower the count by exactly one.
    const int registered = WorkerThreads().Count();
    // Dispose takes ownership while the job runs; the registry count falls only when the thread
    // ends by itself.
    TWorkerThread::Dispose(std::move(worker));
    release = true;
    ASSERT_TRUE(ProcessEventsUntil([&] { return WorkerThreads().Count() == registered - 1; }));
    EXPECT_TRUE(jobEnded);
}
