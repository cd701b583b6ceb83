/*
 * Fetches and prints one page of the A-share ranking. ParseRankingArgs fills TRankingOptions.
 * RunRankingCommand prepares the folder, starts the simulated market if needed, collects fetch
 * reports and builds a TAListRequest. FetchPage then settles the page. Output is JSON, or a table
 * headed by the page, the total and the sort order.
 */
#include "app/RankingCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/boards/BoardColumns.h"
#include "core/boards/BoardSettings.h"
#include "core/boards/BoardWorkers.h"
#include "core/boards/ListRecords.h"
#include "core/settings/Settings.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {
// `value` is written even when the result is false. Non-numbers, 0 and negatives all fail.
bool PositiveNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value > 0;
}

int Fail(QTextStream& err, const QString& why) {
    err << "tickerly ranking: " << why << "\n";
    return 1;
}

// The page as the ranking window settles it: a page past the last is asked
// again as the last page, but only when the reply gave a total to go by.
bool FetchPage(TAListRequest& request, TBoardReply& reply, int& lastPage) {
    reply = FetchAList(request);
    // When the step asks for the last page, request.Page becomes lastPage and the page is fetched
    // once more. The second step's answer is ignored, so there are at most two fetches.
    if (NextAListStep(request, reply, lastPage) == TAListStep::AskLastPage) {
        request.Page = lastPage;
        reply = FetchAList(request);
        NextAListStep(request, reply, lastPage);
    }
    // Only the final reply decides the result.
    return reply.Understood;
}
} // namespace

bool ParseRankingArgs(const QStringList& args, TRankingOptions& options, QString& error) {
    // "f" followed by 1 to 3 digits: f3 and f128 pass; F3 and f1234 fail.
    static const QRegularExpression kField(QStringLiteral("^f[0-9]{1,3}$"));
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        // Even a common option that set an error continues; the loop condition then stops at that
        // first error.
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        if (arg == QLatin1String("--asc")) {
            options.ascending = true;
            continue;
        }
        const bool valued = arg == QLatin1String("--sort") || arg == QLatin1String("--page") ||
                            arg == QLatin1String("--size");
        if (!valued)
            error = QStringLiteral("unknown option ") + arg;
        else if (i + 1 >= args.size())
            error = arg + QStringLiteral(" needs a value");
        else if (arg == QLatin1String("--sort")) {
            options.sortField = args[++i];
            if (!kField.match(options.sortField).hasMatch())
                error = QStringLiteral("--sort takes a field such as f3");
        } else if (!PositiveNumber(args[++i], arg == QLatin1String("--page") ? options.page : options.size))
            error = arg + QStringLiteral(" takes a number above 0");
    }
    return error.isEmpty();
}

int RunRankingCommand(const TRankingOptions& options, QTextStream& out, QTextStream& err) {
    const QString command = QStringLiteral("ranking");
    if (!PrepareBoardCommand(command, options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    CollectFetchReports();
    // options.size is above 0 only when --size was given.
    const int size = options.size > 0 ? APHRecordsRule(options.size) : ReadAPHRecords();
    // The ranking window's rule for a title click: "1" sorts down, "-1" up.
    TAListRequest request{options.page, size, options.sortField,
                          options.ascending ? QStringLiteral("-1") : QStringLiteral("1"),
                          Settings()->UsePool};
    TBoardReply reply;
    // Starts at 1 and is updated by FetchPage from the reply.
    int last = 1;
    const bool understood = FetchPage(request, reply, last);
    // Reports are printed before the reply check, so failures show even when the reply is
    // unusable.
    PrintFetchReports(command, err);
    if (!understood)
        return Fail(err, QStringLiteral("the reply is not a ranking page"));
    if (options.json) {
        out << BoardRowsJson(reply.Rows, TPHRec::FieldNames());
    } else {
        // request.Page may differ from options.page after the last-page ask; for example, --page
        // 99 on a 12-page ranking prints "page 12 of 12".
        out << "page " << request.Page << " of " << last << " (" << reply.Total << " rows), "
            << options.sortField << (options.ascending ? " ascending" : " descending") << "\n";
        out << BoardRowsTable(reply.Rows, AListColumns(Settings()->UsePool));
    }
    out.flush();
    return 0;
}
