#include "core/cycle/WorkerThreads.h"

#include "core/log/ErrorReports.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <exception>
#include <iterator>

TWorkerThread::TWorkerThread(QString name)
    : FName(std::move(name)), FSignal(std::make_shared<TWorkerSignal>()) {}

TWorkerThread::~TWorkerThread() {
    stopAndJoin();
    WorkerThreads().Unregister(FSignal);
    if (FGroup)
        FGroup->Unregister(FSignal);
    if (!FRelay)
        return;
    // Dropping the relay drops its pending hand-overs; nobody waits for them any more.
    if (QThread::currentThread() == FRelay->thread())
        delete FRelay;
    else
        FRelay->deleteLater();
}

void TWorkerThread::SetMainContext(QObject* context) {
    FContext = context;
    FContextThread = context ? context->thread() : nullptr;
    if (!FRelay && context) {
        FRelay = new QObject;
        FRelay->moveToThread(FContextThread);
    }
}

void TWorkerThread::start(TWorkerRegistry* group) {
    WorkerThreads().Register(FSignal);
    FGroup = group;
    if (FGroup)
        FGroup->Register(FSignal);
    FThread = std::thread([this] { threadMain(); });
}

void TWorkerThread::threadMain() {
    try {
        run();
    } catch (const std::exception& e) {
        PostErrMsg(FName, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PostErrMsg(FName, QStringLiteral("unknown error"));
    }
    bool disposeNow = false;
    {
        std::lock_guard lock(FSignal->mutex);
        FSignal->finished = true;
        disposeNow = FDisposeOnExit;
        FSignal->cond.notify_all();
    }
    // Nothing of *this may be touched after the lock is released unless the
    // worker was handed over to itself.
    if (disposeNow) {
        FThread.detach();
        delete this;
    }
}

void TWorkerThread::requestStop() {
    std::lock_guard lock(FSignal->mutex);
    FSignal->stopRequested = true;
    FSignal->cond.notify_all();
}

bool TWorkerThread::stopRequested() const {
    std::lock_guard lock(FSignal->mutex);
    return FSignal->stopRequested;
}

bool TWorkerThread::finished() const {
    std::lock_guard lock(FSignal->mutex);
    return FSignal->finished;
}

bool TWorkerThread::waitFinished(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(FSignal->mutex);
    return FSignal->cond.wait_until(lock, deadline, [&] { return FSignal->finished; });
}

void TWorkerThread::stopAndJoin() {
    requestStop();
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

void TWorkerThread::Dispose(std::unique_ptr<TWorkerThread> worker) {
    if (!worker)
        return;
    worker->requestStop();
    ReleaseWhenDone(std::move(worker));
}

void TWorkerThread::ReleaseWhenDone(std::unique_ptr<TWorkerThread> worker) {
    if (!worker)
        return;
    {
        std::lock_guard lock(worker->FSignal->mutex);
        if (!worker->FSignal->finished && worker->FThread.joinable()) {
            worker->FDisposeOnExit = true;
            worker.release();
            return;
        }
    }
    worker.reset();
}

void TWorkerThread::notify() {
    FSignal->cond.notify_all();
}

std::unique_lock<std::mutex> TWorkerThread::lockSignal() const {
    return std::unique_lock(FSignal->mutex);
}

namespace {
enum class CallState { Pending, Running, Done, Dropped };

// One hand-over, shared by the waiting worker and the queued call.
struct HandOver {
    std::shared_ptr<TWorkerSignal> signal;
    std::function<void()> fn;
    CallState state = CallState::Pending; // guarded by signal->mutex
};

// Lives inside the queued call. Qt destroys the call after running it, or
// without running it when the context is destroyed or the event loop is gone;
// either way the waiter learns the outcome here.
struct DropGuard {
    std::shared_ptr<HandOver> call;
    ~DropGuard() {
        std::lock_guard lock(call->signal->mutex);
        if (call->state == CallState::Pending)
            call->state = CallState::Dropped;
        call->signal->cond.notify_all();
    }
};

void RunHandOver(HandOver& call) {
    {
        std::lock_guard lock(call.signal->mutex);
        // A worker that was asked to stop has stopped waiting: its locals are gone.
        if (call.signal->stopRequested || call.state != CallState::Pending)
            return;
        call.state = CallState::Running;
    }
    try {
        call.fn();
    } catch (...) {
        // The function reports its own errors; the hand-over must still end.
    }
    std::lock_guard lock(call.signal->mutex);
    call.state = CallState::Done;
    call.signal->cond.notify_all();
}
} // namespace

bool TWorkerThread::CallOnMainThread(std::function<void()> fn) {
    if (!FRelay || stopRequested())
        return false;
    if (QThread::currentThread() == FContextThread) {
        if (!FContext)
            return false;
        fn();
        return true;
    }
    auto call = std::make_shared<HandOver>();
    call->signal = FSignal;
    call->fn = std::move(fn);
    auto guard = std::make_shared<DropGuard>();
    guard->call = call;
    auto queued = [guard, context = FContext] {
        if (context)
            RunHandOver(*guard->call);
    };
    if (!QMetaObject::invokeMethod(FRelay, std::move(queued), Qt::QueuedConnection))
        return false;
    guard.reset();

    std::unique_lock lock(FSignal->mutex);
    // A function that has begun runs to its end on the other thread and may use
    // the caller's locals, so a stop request releases only a call not yet begun.
    FSignal->cond.wait(lock, [&] {
        if (call->state == CallState::Done || call->state == CallState::Dropped)
            return true;
        return FSignal->stopRequested && call->state == CallState::Pending;
    });
    return call->state == CallState::Done;
}

void TWorkerRegistry::Register(const std::shared_ptr<TWorkerSignal>& signal) {
    std::lock_guard lock(FMutex);
    FWorkers.push_back(signal);
}

void TWorkerRegistry::Unregister(const std::shared_ptr<TWorkerSignal>& signal) {
    std::lock_guard lock(FMutex);
    std::erase(FWorkers, signal);
}

int TWorkerRegistry::Count() const {
    std::lock_guard lock(FMutex);
    return int(FWorkers.size());
}

bool TWorkerRegistry::TerminateAll(int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, boundMs));
    std::vector<std::shared_ptr<TWorkerSignal>> workers;
    {
        std::lock_guard lock(FMutex);
        workers = FWorkers;
    }
    for (const auto& signal : workers) {
        std::lock_guard lock(signal->mutex);
        signal->stopRequested = true;
        signal->cond.notify_all();
    }
    bool allFinished = true;
    for (const auto& signal : workers) {
        std::unique_lock lock(signal->mutex);
        allFinished =
            signal->cond.wait_until(lock, deadline, [&] { return signal->finished; }) && allFinished;
    }
    return allFinished;
}

TWorkerRegistry& WorkerThreads() {
    // Never destroyed: a worker that outlives the shutdown's wait unregisters
    // itself when it ends, which may be after the static destructors ran.
    static TWorkerRegistry* const registry = new TWorkerRegistry;
    return *registry;
}
