#include "app/OneQuoteCycle.h"

#include "core/cycle/ThrdMain.h"
#include "core/grid/StockGridModel.h"
#include "core/quote/StockRec.h"
#include "core/util/MarketCodes.h"
#include "core/util/TextRoutines.h"

#include <QEventLoop>

QString WatchListFetchList() {
    TStockGridModel model(WatchList());
    // Loading is never ended: the command only reads the watch list, and a model
    // that is still loading writes nothing back to the data folder.
    model.SetLoading(true);
    model.LoadBKs();
    model.LoadSelfStocks();
    return model.GetStockIDsForUrl(false);
}

void RunOneQuoteCycle(const QString& ids) {
    QEventLoop loop;
    TThrdMain worker(WatchList(), &loop, [ids] { return ids; });
    worker.SetCycleEnded(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    if (worker.GetData([](const QString&) {}))
        loop.exec();
}

namespace {
const TStockRec* FetchedRecord(const QString& id) {
    const TStockRec* rec = WatchList().FindByStockID(id);
    // A six-character futures contract is requested, and may be answered, with a trailing "1".
    if (!rec && MarketOf(id) == StockMarket::Futures && id.size() == 6)
        rec = WatchList().FindByStockID(id + QLatin1Char('1'));
    return rec;
}
} // namespace

QList<const TStockRec*> FetchedRecords(const QString& ids, QStringList* missing) {
    QList<const TStockRec*> records;
    QString rest = ids;
    QString id;
    for (NextToken(rest, QLatin1Char(','), id); !id.isEmpty(); NextToken(rest, QLatin1Char(','), id)) {
        const TStockRec* rec = FetchedRecord(id);
        if (!rec) {
            if (missing)
                *missing << id;
        } else if (!records.contains(rec)) {
            records.append(rec);
        }
    }
    return records;
}
