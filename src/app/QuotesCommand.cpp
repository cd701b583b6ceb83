/*
 * Runs the quotes command without windows. It picks the data folder, loads settings, the proxy
 * password and the hosts, and starts the simulated market when no host is configured. It then
 * opens the error report queue before one quote cycle. Ids come from the command line, normalised
 * and joined with commas, or from the watch list when none are given. Records are printed while
 * the watch list's mutex is held, and afterwards the failures and missing ids decide the exit
 * status.
 */
#include "app/QuotesCommand.h"

#include "app/CommandOptions.h"
#include "app/OneQuoteCycle.h"
#include "app/QuotesOutput.h"
#include "app/SimulatedMarket.h"
#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "core/util/MarketCodes.h"
#include "ui/settings/ProxyPassword.h"

#include <QCoreApplication>
#include <QTextStream>
#include <mutex>

namespace {
// Shanghai, Shenzhen and Hong Kong ids are stored in lower case; the others as given.
QString NormalizedID(const QString& id) {
    // An id whose market is neither A-share nor Hong Kong keeps the case it was typed in.
    const StockMarket market = MarketOf(id);
    return market == StockMarket::AShare || market == StockMarket::HongKong ? id.toLower() : id;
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
            // Duplicates are kept in the order given.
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
    // Everything below reads the chosen folder. The simulator comes after LoadHosts, as
    // TSimulatedMarket requires.
    SetAppPath(folder);
    LoadSettings();
    LoadProxyPasswordForCommand();
    LoadHosts();
    TSimulatedMarket simulator;
    // Reports raised during the cycle are queued only once accepting is on, and they are drained
    // after the output.
    ErrorReportQueue::instance().setAccepting(true);

    const QString ids = options.ids.isEmpty() ? WatchListFetchList() : options.ids.join(QLatin1Char(','));
    RunOneQuoteCycle(ids);
    bool receivedAny = false;
    QStringList missing;
    {
        std::lock_guard lock(WatchList().mutex());
        // `missing` collects each requested id that has no record.
        const QList<const TStockRec*> records = FetchedRecords(ids, &missing);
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
    // Any id left without a record also gives 1, after the rows that did arrive. For example, with
    // ids a,b where only a came, a's row is printed and b is named here. The every-request-failed
    // case is tested first, so it never reaches this check.
    if (!missing.isEmpty()) {
        err << "tickerly quotes: no quote for " << CapRunLogLine(missing.join(QLatin1Char(','))) << "\n";
        return 1;
    }
    return 0;
}
