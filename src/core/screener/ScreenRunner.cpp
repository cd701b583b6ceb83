/*
 * Runs each screening page fetch on a TOneShotWorker and hands the reply back on the main thread.
 * FLatest is a generation counter that every request, debounced request and Cancel raises, and
 * Deliver emits finished only for the generation that is still latest.
 */
#include "core/screener/ScreenRunner.h"

#include "core/cycle/OneShotWorker.h"
#include "core/log/ErrorReports.h"

#include <QPointer>
#include <memory>

TScreenRunner::TScreenRunner(QObject* parent, int debounceMs) : QObject(parent) {
    FDebounce.setSingleShot(true);
    FDebounce.setInterval(debounceMs);
    // The timer keeps only the latest RequestDebounced arguments, so a burst of typing sends one
    // query.
    connect(&FDebounce, &QTimer::timeout, this, [this] { Request(FCondition, FPage, FPageSize); });
}

void TScreenRunner::RequestDebounced(const QString& condition, int page, int pageSize) {
    ++FLatest; // a reply for anything asked before this is stale already
    FCondition = condition;
    FPage = page;
    FPageSize = pageSize;
    FDebounce.start();
}

void TScreenRunner::Request(const QString& condition, int page, int pageSize) {
    FDebounce.stop();
    const quint64 generation = ++FLatest;
    // Keeps the main-thread callback from touching a runner that was destroyed before the fetch
    // ended.
    QPointer<TScreenRunner> self(this);
    auto worker =
        std::make_unique<TOneShotWorker>(QStringLiteral("TScreenRunner"), this, [=](TOneShotWorker& thread) {
            TScreenReply reply;
            QString error;
            const bool ok = FetchScreenPage(condition, page, pageSize, reply, error);
            if (!ok) {
                // The window says only that it failed; why goes to the run log.
                PostErrMsg(QStringLiteral("股票池StockPoolFun-GetStocksFromCondition"), error);
                reply = TScreenReply();
            }
            thread.CallOnMainThread([=] {
                if (self)
                    self->Deliver(generation, reply, ok, condition);
            });
        });
    TWorkerThread::ReleaseWhenDone(std::move(worker));
}

void TScreenRunner::Cancel() {
    FDebounce.stop();
    ++FLatest;
}

void TScreenRunner::Deliver(quint64 generation, const TScreenReply& reply, bool ok,
                            const QString& condition) {
    // A reply from an older generation is dropped without a signal.
    if (generation == FLatest)
        Q_EMIT finished(reply, ok, condition);
}
