/*
 * Implements `tickerly boards`. ParseBoardsArgs turns the arguments into options. RunBoardsCommand
 * then prepares the data folder and fetches either one sector's members or the sector list of the
 * chosen kind, using the same fetch functions as the windows. It prints the rows as JSON or as an
 * aligned table. Failed requests are printed before the reply is judged, so a fetch error still
 * shows when the reply is not understood.
 */
#include "app/BoardsCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/boards/BoardColumns.h"
#include "core/boards/BoardWorkers.h"
#include "core/boards/ListRecords.h"
#include "core/settings/Settings.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {
// Matching ignores case, so "industry", "Industry" and "hy" all give HY; an unknown word leaves
// kind unchanged and returns false.
bool KindOf(const QString& word, QString& kind) {
    const std::pair<const char*, const char*> names[] = {
        {"HY", "HY"}, {"GN", "GN"}, {"DY", "DY"}, {"industry", "HY"}, {"concept", "GN"}, {"region", "DY"},
    };
    for (const auto& [name, code] : names)
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            kind = QLatin1String(code);
            return true;
        }
    return false;
}

bool IsSectorCode(const QString& code) {
    // One to sixteen ASCII letters or digits; an empty code or one with spaces, dots or other
    // signs is refused.
    static const QRegularExpression kCode(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return kCode.match(code).hasMatch();
}

int Fail(QTextStream& err, const QString& why) {
    err << "tickerly boards: " << why << "\n";
    return 1;
}
} // namespace

bool ParseBoardsArgs(const QStringList& args, TBoardsOptions& options, QString& error) {
    // The loop stops at the first error, so only one message is ever reported.
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        // Options shared by all commands are tried first; only what they do not take is checked
        // against --kind and --members.
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        const bool valued = arg == QLatin1String("--kind") || arg == QLatin1String("--members");
        if (!valued) {
            error = QStringLiteral("unknown option ") + arg;
        } else if (i + 1 >= args.size()) {
            error = arg + QStringLiteral(" needs a value");
        } else if (arg == QLatin1String("--kind")) {
            if (!KindOf(args[++i], options.kind))
                error = QStringLiteral("--kind takes HY, GN, DY, industry, concept or region");
        } else {
            // The code is trimmed before the check, but the error message quotes the value as
            // given.
            options.members = args[++i].trimmed();
            if (!IsSectorCode(options.members))
                error = QStringLiteral("not a sector code: ") + args[i];
        }
    }
    return error.isEmpty();
}

int RunBoardsCommand(const TBoardsOptions& options, QTextStream& out, QTextStream& err) {
    const QString command = QStringLiteral("boards");
    if (!PrepareBoardCommand(command, options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    CollectFetchReports();
    const bool members = !options.members.isEmpty();
    // UsePool shapes both the member fetch and the member columns, so it is read once and used for
    // both.
    const bool usePool = Settings()->UsePool;
    // The windows' own fetches, so the command prints what they would show.
    const TBoardReply reply =
        members ? FetchBKStocks({options.members, usePool}) : FetchBKList({options.kind});
    PrintFetchReports(command, err);
    if (!reply.Understood)
        return Fail(err, QStringLiteral("the reply is not a ") +
                             (members ? QStringLiteral("member list") : QStringLiteral("sector list")));
    // JSON carries every field name of the record type, while the table shows only the visible
    // columns.
    if (options.json)
        out << BoardRowsJson(reply.Rows, members ? TBKStock::FieldNames() : TBKRec::FieldNames());
    else if (members)
        out << BoardRowsTable(reply.Rows, BKStockColumns(usePool));
    else {
        // The window keeps the code hidden; here it is what --members takes.
        std::vector<TBoardColumn> columns = BKColumns();
        columns.front().Visible = true;
        out << BoardRowsTable(reply.Rows, columns);
    }
    out.flush();
    return 0;
}
