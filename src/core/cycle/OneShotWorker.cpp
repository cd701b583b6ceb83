#include "core/cycle/OneShotWorker.h"

TOneShotWorker::TOneShotWorker(QString name, QObject* mainContext, TJob job, TWorkerRegistry* group)
    : TWorkerThread(std::move(name)), FJob(std::move(job)) {
    SetMainContext(mainContext);
    start(group);
}

TOneShotWorker::~TOneShotWorker() {
    stopAndJoin();
}

void TOneShotWorker::run() {
    if (FJob)
        FJob(*this);
    // Whatever the job holds is gone before the worker counts as finished, so
    // shut-down never frees an object that a late destructor here still uses.
    FJob = nullptr;
}
