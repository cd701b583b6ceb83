/*
 * Runs queued tasks one at a time on its own worker thread. AddTask appends under the worker's
 * signal lock and wakes the thread. run takes each task with TakeTask, executes it, frees it and
 * then pauses. The pause ends early on a stop request and is skipped when the queue is empty, so
 * the first task after an idle spell starts at once.
 */
#include "core/tasks/ThrdTaskDo.h"

#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {
const QString kWhere = QStringLiteral("TThrdTaskDo-Execute");
// How soon a stop request ends the pause between two tasks.
constexpr std::chrono::milliseconds kStopSlice{25};
// Set by start-up and cleared at shut-down through SetTaskQueue; it is atomic so any thread can
// read it.
std::atomic<TThrdTaskDo*> ProgramQueue{nullptr};
} // namespace

TThrdTaskDo::TThrdTaskDo(std::chrono::milliseconds pause)
    : TWorkerThread(QStringLiteral("TThrdTaskDo")), FPause(pause) {
    start();
}

TThrdTaskDo::~TThrdTaskDo() {
    stopAndJoin();
    // Unrun tasks go with the queue's members.
}

void TThrdTaskDo::AddTask(std::unique_ptr<TTaskObj> vTaskObj) {
    if (!vTaskObj)
        return;
    auto lock = lockSignal();
    FTaskLst.push_back(std::move(vTaskObj));
    notify();
}

int TThrdTaskDo::PendingCount() const {
    auto lock = lockSignal();
    return int(FTaskLst.size());
}

bool TThrdTaskDo::IsIdle() const {
    auto lock = lockSignal();
    return FIdle && FTaskLst.empty();
}

void TThrdTaskDo::run() {
    while (auto task = TakeTask()) {
        RunTask(*task);
        // The task is freed before the pause, so it is not held for the length of the pause.
        task.reset();
        if (!PauseBeforeNext())
            return;
    }
}

std::unique_ptr<TTaskObj> TThrdTaskDo::TakeTask() {
    auto lock = lockSignal();
    // FIdle is true only while the thread waits with an empty queue; IsIdle reads it under the
    // same lock.
    FIdle = FTaskLst.empty();
    const bool go = waitUntil(lock, [this] { return !FTaskLst.empty(); });
    FIdle = false;
    // On a stop or while the program is closing, tasks still queued are left for the destructor to
    // free unrun.
    if (!go || AppClosing)
        return nullptr;
    auto task = std::move(FTaskLst.front());
    FTaskLst.pop_front();
    return task;
}

bool TThrdTaskDo::PauseBeforeNext() {
    {
        auto lock = lockSignal();
        if (stopRequestedLocked())
            return false;
        // An empty queue skips the pause; a task added later starts as soon as TakeTask wakes.
        if (FTaskLst.empty())
            return true;
    }
    // The worker base offers no timed wait on its stop signal, so the pause
    // looks at the stop flag in short slices; new tasks just join the queue.
    const auto until = std::chrono::steady_clock::now() + FPause;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (stopRequested())
            return false;
        // Example: with the 5000 ms default the loop sleeps in 25 ms slices, about 200 of them,
        // and checks the stop flag between slices.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(until - now, kStopSlice));
    }
    return !stopRequested();
}

void TThrdTaskDo::RunTask(TTaskObj& task) {
    try {
        // Exceptions are reported and swallowed, so one failing task does not end the thread.
        task.Execute(QString());
    } catch (const std::exception& e) {
        PostErrMsg(kWhere, QString::fromUtf8(e.what()));
    } catch (...) {
        PostErrMsg(kWhere, QStringLiteral("unknown error"));
    }
}

TThrdTaskDo* TaskQueue() {
    return ProgramQueue.load();
}

void SetTaskQueue(TThrdTaskDo* queue) {
    ProgramQueue.store(queue);
}
