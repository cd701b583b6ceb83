#pragma once
// A worker that runs one job and ends. It registers like every long-lived
// worker, so shut-down stops it and waits for it; the job hands its results to
// the main thread with CallOnMainThread.

#include "core/cycle/WorkerThreads.h"

#include <functional>

class TOneShotWorker final : public TWorkerThread {
public:
    using TJob = std::function<void(TOneShotWorker& self)>;

    // Starts at once; mainContext is the object whose thread takes the
    // hand-overs. A worker of a counted kind also enters `group`.
    TOneShotWorker(QString name, QObject* mainContext, TJob job, TWorkerRegistry* group = nullptr);
    ~TOneShotWorker() override;

protected:
    void run() override;

private:
    TJob FJob;
};
