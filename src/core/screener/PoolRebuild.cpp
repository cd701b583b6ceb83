/*
 * Rebuilds the membership of the three stock pools by running each pool's saved conditions through
 * the screening service. A rebuild runs either on the calling thread (RefleshPoolStocks) or on a
 * one-shot worker (StartPoolRebuild). Both take a number from a shared generation counter, and
 * only the rebuild holding the latest number may replace the pool list, so an older rebuild that
 * finishes late is discarded.
 */
#include "core/screener/PoolRebuild.h"

#include "core/cycle/OneShotWorker.h"
#include "core/log/RunLog.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ScreenQuery.h"

#include <atomic>
#include <memory>

namespace {
std::atomic<quint64> gRebuildGeneration{0};

QList<TPoolStock> MembersOf(const QString& poolNo, const QStringList& codes) {
    QList<TPoolStock> out;
    for (const QString& code : codes)
        out.append({poolNo, code});
    return out;
}

void Rebuild(bool usePool, quint64 generation) {
    QList<TPoolStock> items;
    if (usePool) {
        TStockPoolPara para;
        para.Load();
        items = BuildPoolMembership(para, PoolStocks());
    }
    // If a newer request took a higher number while this one ran, this result is dropped. With
    // usePool false, items stays empty and, if still the latest, empties every pool.
    if (generation == gRebuildGeneration.load())
        PoolStocks().ReplaceAll(std::move(items));
}
} // namespace

QList<TPoolStock> BuildPoolMembership(const TStockPoolPara& para, const TPoolStockLst& current) {
    QList<TPoolStock> items;
    for (int pool = 0; pool < 3; ++pool) {
        const QString poolNo = QString::number(pool + 1);
        const std::optional<TSeltionFieldLst> list = para.PoolList(pool);
        // A pool with no saved conditions adds no members.
        if (!list)
            continue;
        QStringList results;
        QString why;
        if (!FetchScreenAll(ConditionString(*list), results, why)) {
            WriteLog(QStringLiteral("股票池StockPoolFun-GetStocksFromCondition: pool ") + poolNo +
                     QStringLiteral(": ") + why);
            // On failure the pool keeps its current members instead of being emptied.
            items.append(MembersOf(poolNo, current.Members(poolNo)));
            continue;
        }
        QStringList codes;
        for (const QString& r : results)
            codes << ScreenResultCode(r);
        items.append(MembersOf(poolNo, codes));
    }
    return items;
}

void RefleshPoolStocks(bool usePool) {
    // Runs on the calling thread and blocks it until every pool has been fetched.
    Rebuild(usePool, ++gRebuildGeneration);
}

void StartPoolRebuild(QObject* mainContext, bool usePool, std::function<void()> done) {
    const quint64 generation = ++gRebuildGeneration;
    auto worker =
        std::make_unique<TOneShotWorker>(QStringLiteral("TPoolRebuild"), mainContext,
                                         [usePool, generation, done = std::move(done)](TOneShotWorker& self) {
                                             Rebuild(usePool, generation);
                                             // done still runs when a newer rebuild has superseded
                                             // this one; only a stop request skips it, and it is
                                             // run on the main thread.
                                             if (done && !self.stopRequested())
                                                 self.CallOnMainThread(done);
                                         });
    TWorkerThread::ReleaseWhenDone(std::move(worker));
}
