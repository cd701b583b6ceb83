#pragma once
// The background task queue: tasks run one at a time on one worker, in the
// order queued, with a pause between consecutive tasks so that bursts of work
// (three bar downloads per added security) do not flood the services. The
// first task after an idle spell starts at once.

#include "core/cycle/WorkerThreads.h"
#include "core/tasks/TaskObj.h"

#include <chrono>
#include <deque>
#include <memory>

class TThrdTaskDo final : public TWorkerThread {
public:
    static constexpr std::chrono::milliseconds kTaskPause{5000};

    // Starts the queue thread idle and registers it in WorkerThreads().
    explicit TThrdTaskDo(std::chrono::milliseconds pause = kTaskPause);
    // Stops the thread (a running task finishes first) and frees every task
    // still queued, unrun.
    ~TThrdTaskDo() override;

    // Appends a task and wakes the thread when it is idle. Any thread.
    void AddTask(std::unique_ptr<TTaskObj> vTaskObj);
    // Tasks waiting to run (the running one not counted).
    int PendingCount() const;
    // True while the thread waits for work: nothing queued, nothing running.
    bool IsIdle() const;

protected:
    void run() override;

private:
    // Takes the next task, waiting idle when there is none; null on stop.
    std::unique_ptr<TTaskObj> TakeTask();
    // The pause before the next task; false when a stop request ended it.
    bool PauseBeforeNext();
    static void RunTask(TTaskObj& task);

    const std::chrono::milliseconds FPause;
    // Guarded by the worker's signal lock, which also carries the wake-up, so
    // a task added while the thread decides to go idle is never missed.
    std::deque<std::unique_ptr<TTaskObj>> FTaskLst;
    bool FIdle = false;
};

// The program's queue, created by the start-up; null before it and after shut-down.
TThrdTaskDo* TaskQueue();
void SetTaskQueue(TThrdTaskDo* queue);
