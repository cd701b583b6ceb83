#include "core/cycle/IdleRequestWorker.h"

#include "core/AppGlobals.h"
#include "core/cycle/WorkerThreads.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

// Sleeps until it is given a job, runs it, posts its hand-over, and sleeps again.
class TIdleRequestThread final : public TWorkerThread {
public:
    explicit TIdleRequestThread(QString name) : TWorkerThread(std::move(name)) { start(); }
    ~TIdleRequestThread() override { stopAndJoin(); }

    // False when a job waits or is being run: the caller retires this thread
    // and starts another.
    bool Give(TIdleRequestCore::TJob job) {
        {
            auto lock = lockSignal();
            if (FRunning || FPending || FRetired)
                return false;
            FPending = std::move(job);
        }
        notify();
        return true;
    }

    // Runs what it was given and then ends instead of waiting for more.
    void Retire() {
        {
            auto lock = lockSignal();
            FRetired = true;
        }
        notify();
    }

    void DropPending() {
        TIdleRequestCore::TJob dropped;
        auto lock = lockSignal();
        dropped = std::move(FPending);
        FPending = nullptr;
    }

protected:
    void run() override {
        for (;;) {
            TIdleRequestCore::TJob job;
            {
                auto lock = lockSignal();
                if (!waitUntil(lock, [this] { return FPending || FRetired; }) || !FPending)
                    return;
                job = std::move(FPending);
                FPending = nullptr;
                FRunning = true;
            }
            TIdleRequestCore::THandOver handOver = job();
            if (handOver && !stopRequested())
                Post(std::move(handOver));
            // The job (and the in-flight mark it holds) goes after the post,
            // so whoever waits on the count finds the hand-over queued.
            job = nullptr;
            auto lock = lockSignal();
            FRunning = false;
        }
    }

private:
    // Posted to the application object: the owner's guard is only looked at
    // on the main thread, where the owner is destroyed.
    static void Post(TIdleRequestCore::THandOver handOver) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || AppClosing)
            return;
        QMetaObject::invokeMethod(
            app,
            [deliver = std::move(handOver)] {
                if (!AppClosing)
                    deliver();
            },
            Qt::QueuedConnection);
    }

    TIdleRequestCore::TJob FPending; // guarded by the signal lock
    bool FRunning = false;           // guarded by the signal lock
    bool FRetired = false;           // guarded by the signal lock
};

TIdleRequestCore::TIdleRequestCore(QString name, DetachedThreadCount* inFlight)
    : FName(std::move(name)), FInFlight(inFlight), FGuard(std::make_unique<QObject>()),
      FProgress(std::make_shared<TProgress>()) {}

TIdleRequestCore::~TIdleRequestCore() {
    TWorkerThread::Dispose(std::unique_ptr<TWorkerThread>(FThread));
}

TIdleRequestThread& TIdleRequestCore::Thread() {
    if (!FThread)
        FThread = new TIdleRequestThread(FName);
    return *FThread;
}

void TIdleRequestCore::Start(TJob job) {
    const quint64 seq = ++FProgress->Newest;
    std::shared_ptr<DetachedThreadCount::Running> mark;
    if (FInFlight)
        mark = FInFlight->enter();
    TJob wrapped = [inner = std::move(job), inFlight = std::move(mark),
                    guard = QPointer<QObject>(FGuard.get()), progress = FProgress, seq]() -> THandOver {
        // Even a fetch with nothing to hand over is answered on the main
        // thread, or its request would count as busy for good.
        return [deliver = inner(), guard, progress, seq] {
            if (!guard || progress->Newest != seq)
                return;
            progress->Answered = seq;
            if (deliver)
                deliver();
        };
    };
    if (Thread().Give(wrapped))
        return;
    // The busy thread finishes its request on its own (its result is stale
    // now) and ends; a fresh thread takes the new one.
    FThread->Retire();
    TWorkerThread::ReleaseWhenDone(std::unique_ptr<TWorkerThread>(std::exchange(FThread, nullptr)));
    Thread().Give(std::move(wrapped));
}

void TIdleRequestCore::Cancel() {
    FProgress->Answered = ++FProgress->Newest;
    if (FThread)
        FThread->DropPending();
}

bool TIdleRequestCore::Busy() const {
    return FProgress->Answered != FProgress->Newest;
}
