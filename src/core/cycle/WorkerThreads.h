#pragma once
// Long-lived worker threads and the program-wide registry that stops them.
//
// Every worker shares one small signal block (mutex, condition, stop and
// finished flags) with whoever must wake or wait for it. The block is held by
// shared_ptr, so a hand-over queued to the main thread, or the registry's
// shut-down wait, never touches a worker object that is already gone.

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QThread;
class TWorkerRegistry;

struct TWorkerSignal {
    std::mutex mutex;
    std::condition_variable cond;
    bool stopRequested = false; // guarded by mutex
    bool finished = false;      // guarded by mutex
};

class TWorkerThread {
public:
    explicit TWorkerThread(QString name);
    // Asks the thread to stop and joins it, however long its current request takes.
    // A subclass calls stopAndJoin() first in its own destructor, so that run()
    // never outlives the members it uses.
    virtual ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    const QString& name() const { return FName; }

    // Starts the thread and enters it in WorkerThreads() and, when given, in
    // `group` too (a kind of worker that is counted and stopped on its own);
    // call once. The group must outlive the worker.
    void start(TWorkerRegistry* group = nullptr);
    // Sets the stop flag and wakes every wait of this worker (idle or hand-over).
    void requestStop();
    bool stopRequested() const;
    bool finished() const;
    // Waits until run() has returned or the deadline passed; true when it returned.
    bool waitFinished(std::chrono::steady_clock::time_point deadline) const;

    // Stops a worker without waiting for it: a finished one is destroyed at once,
    // a busy one destroys itself when its run() returns. For the main thread,
    // which must not block on a request that is still out.
    static void Dispose(std::unique_ptr<TWorkerThread> worker);
    // Lets a worker run to its end undisturbed (its hand-overs still run) and
    // frees it then; a finished one is destroyed at once. For fire-and-forget
    // jobs that shut-down still reaches through the registry.
    static void ReleaseWhenDone(std::unique_ptr<TWorkerThread> worker);

    // The object whose thread runs this worker's hand-overs (the main window, or
    // any object of the main thread). Call on that thread, before start().
    void SetMainContext(QObject* context);

    // Runs fn on the main context's thread and waits for it. Returns true when fn
    // ran to the end; false when the worker was asked to stop first, when no
    // context is set, or when the context was destroyed so the call was dropped.
    // The wait never outlives a stop request that comes before fn has begun, so
    // shut-down can always release it. On the context's own thread fn is called
    // directly.
    bool CallOnMainThread(std::function<void()> fn);

protected:
    virtual void run() = 0;
    void stopAndJoin();
    // Wakes the worker's waits; the caller changes its condition under lockSignal() first.
    void notify();
    std::unique_lock<std::mutex> lockSignal() const;
    // The stop flag while lockSignal() is held.
    bool stopRequestedLocked() const { return FSignal->stopRequested; }
    // Waits (lock held on entry and exit) until pred() or a stop request; false on stop.
    template <class Pred> bool waitUntil(std::unique_lock<std::mutex>& lock, Pred pred) {
        FSignal->cond.wait(lock, [&] { return FSignal->stopRequested || pred(); });
        return !FSignal->stopRequested;
    }

private:
    void threadMain();

    QString FName;
    std::shared_ptr<TWorkerSignal> FSignal;
    std::thread FThread;
    TWorkerRegistry* FGroup = nullptr;
    bool FDisposeOnExit = false; // guarded by FSignal->mutex
    // Queued hand-overs are posted to the relay, which lives on the context's
    // thread and belongs to this worker; the context itself is only looked at there.
    QObject* FRelay = nullptr;
    QPointer<QObject> FContext;
    QThread* FContextThread = nullptr;
};

// The program-wide list of long-lived workers.
class TWorkerRegistry {
public:
    void Register(const std::shared_ptr<TWorkerSignal>& signal);
    void Unregister(const std::shared_ptr<TWorkerSignal>& signal);
    int Count() const;
    // Asks every registered worker to stop, wakes the idle ones and waits for all
    // of them together until the bound has passed. True when all have finished.
    bool TerminateAll(int boundMs = 60000);

private:
    mutable std::mutex FMutex;
    std::vector<std::shared_ptr<TWorkerSignal>> FWorkers;
};

TWorkerRegistry& WorkerThreads();

// Stops a worker that is being replaced (the refresh command): it is asked to
// terminate and freed as soon as its current request has ended, without the
// caller waiting for it.
inline void TerminateWorker(std::unique_ptr<TWorkerThread> worker) {
    TWorkerThread::Dispose(std::move(worker));
}
