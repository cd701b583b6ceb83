#include "core/cycle/OneShotWorker.h"

TOneShotWorker::TOneShotWorker(QString name, QObject* mainContext, TJob job)
    : TWorkerThread(std::move(name)), FJob(std::move(job)) {
    SetMainContext(mainContext);
    start();
}

TOneShotWorker::~TOneShotWorker() {
    stopAndJoin();
}

void TOneShotWorker::run() {
    if (FJob)
        FJob(*this);
}
