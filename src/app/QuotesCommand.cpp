#include "app/QuotesCommand.h"

#include "app/CommandOptions.h"
#include "app/QuotesOutput.h"
#include "app/SimulatedMarket.h"
#include "core/AppGlobals.h"
#include "core/cycle/ThrdMain.h"
#include "core/grid/StockGridModel.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "core/util/MarketCodes.h"
#include "core/util/TextRoutines.h"
#include "ui/settings/ProxyPassword.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <mutex>

namespace {
// Shanghai, Shenzhen and Hong Kong ids are stored in lower case; the others as given.
QString NormalizedID(const QString& id) {
    const StockMarket market = MarketOf(id);
    return market == StockMarket::AShare || market == StockMarket::HongKong ? id.toLower() : id;
}

QString WatchListFetchList() {
    TStockGridModel model(WatchList());
    // Loading is never ended: the command only reads the watch list, and a model
    // that is still loading writes nothing back to the data folder.
    model.SetLoading(true);
    model.LoadBKs();
    model.LoadSelfStocks();
    return model.GetStockIDsForUrl(false);
}

// Runs one cycle of a fresh quote worker over ids and returns when it has ended.
void RunOneCycle(const QString& ids) {
    QEventLoop loop;
    TThrdMain worker(WatchList(), &loop, [ids] { return ids; });
    worker.SetCycleEnded(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    if (worker.GetData([](const QString&) {}))
        loop.exec();
}

const TStockRec* FetchedRecord(const QString& id) {
    const TStockRec* rec = WatchList().FindByStockID(id);
    // A six-character futures contract is requested, and may be answered, with a trailing "1".
    if (!rec && MarketOf(id) == StockMarket::Futures && id.size() == 6)
        rec = WatchList().FindByStockID(id + QLatin1Char('1'));
    return rec;
}

// The records of the fetch list that received data, in fetch-list order, and
// the ids that received none.
QList<const TStockRec*> FetchedRecords(const QString& ids, QStringList& missing) {
    QList<const TStockRec*> records;
    QString rest = ids;
    QString id;
    for (NextToken(rest, QLatin1Char(','), id); !id.isEmpty(); NextToken(rest, QLatin1Char(','), id)) {
        const TStockRec* rec = FetchedRecord(id);
        if (!rec)
            missing << id;
        else if (!records.contains(rec))
            records.append(rec);
    }
    return records;
}
} // namespace

bool ParseQuotesArgs(const QStringList& args, TQuotesOptions& options, QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (TakeCommonOption(args, i, options.dataDir, options.json, error)) {
            if (!error.isEmpty())
                return false;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("unknown option ") + arg;
            return false;
        } else if (!IsWellFormedStockID(arg)) {
            error = QStringLiteral("not a security id: ") + arg;
            return false;
        } else {
            options.ids << NormalizedID(arg);
        }
    }
    return true;
}

int RunQuotesCommand(const TQuotesOptions& options, QTextStream& out, QTextStream& err) {
    QString folderError;
    const QString folder =
        ChooseDataFolder(options.dataDir, QCoreApplication::applicationDirPath(), &folderError);
    if (folder.isEmpty()) {
        err << "tickerly quotes: " << folderError << "\n";
        return 1;
    }
    SetAppPath(folder);
    LoadSettings();
    LoadProxyPasswordForCommand();
    LoadHosts();
    TSimulatedMarket simulator;
    ErrorReportQueue::instance().setAccepting(true);

    const QString ids = options.ids.isEmpty() ? WatchListFetchList() : options.ids.join(QLatin1Char(','));
    RunOneCycle(ids);
    bool receivedAny = false;
    QStringList missing;
    {
        std::lock_guard lock(WatchList().mutex());
        const QList<const TStockRec*> records = FetchedRecords(ids, missing);
        receivedAny = !records.isEmpty();
        out << (options.json ? QuotesJson(records) : QuotesTable(records));
    }
    out.flush();
    const QList<TErrMsg> failures = ErrorReportQueue::instance().drain();
    for (const TErrMsg& report : failures)
        err << CapRunLogLine(report.Where + QStringLiteral(": ") + report.Msg) << "\n";
    // A script must be able to tell "no quotes at all" from a partial answer,
    // and a reply that came but held no quote from a full one.
    if (!receivedAny && !failures.isEmpty()) {
        err << "tickerly quotes: every request failed\n";
        return 1;
    }
    if (!missing.isEmpty()) {
        err << "tickerly quotes: no quote for " << CapRunLogLine(missing.join(QLatin1Char(','))) << "\n";
        return 1;
    }
    return 0;
}
