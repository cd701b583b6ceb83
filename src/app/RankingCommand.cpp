#include "app/RankingCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/SimulatedMarket.h"
#include "core/boards/AListPaging.h"
#include "core/boards/BoardColumns.h"
#include "core/boards/BoardEndpoints.h"
#include "core/boards/BoardReplies.h"
#include "core/boards/BoardSettings.h"
#include "core/boards/ListRecords.h"
#include "core/settings/Settings.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {
bool PositiveNumber(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value > 0;
}

int Fail(QTextStream& err, const QString& why) {
    err << "tickerly ranking: " << why << "\n";
    return 1;
}

struct TPage {
    TDataLst rows;
    int total = 0;
};

bool FetchPage(const TRankingOptions& o, int page, int size, TPage& into, QString& error) {
    QString reply;
    const QString rule = o.ascending ? QStringLiteral("-1") : QStringLiteral("1");
    if (!FetchBoardReply(AListUrl(page, size, o.sortField, rule), reply, error))
        return false;
    if (!ParseAList(reply, Settings()->UsePool, into.rows, &into.total)) {
        error = QStringLiteral("the reply is not a ranking page");
        return false;
    }
    return true;
}
} // namespace

bool ParseRankingArgs(const QStringList& args, TRankingOptions& options, QString& error) {
    static const QRegularExpression kField(QStringLiteral("^f[0-9]{1,3}$"));
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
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
    if (!PrepareBoardCommand(QStringLiteral("ranking"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    const int size = options.size > 0 ? APHRecordsRule(options.size) : ReadAPHRecords();
    QString error;
    TPage page;
    int pageNo = options.page;
    if (!FetchPage(options, pageNo, size, page, error))
        return Fail(err, error);
    const int last = AListLastPage(page.total, size);
    if (page.rows.IsEmpty() && pageNo > last) {
        pageNo = last;
        if (!FetchPage(options, pageNo, size, page, error))
            return Fail(err, error);
    }
    if (options.json) {
        out << BoardRowsJson(page.rows, TPHRec::FieldNames());
    } else {
        out << "page " << pageNo << " of " << last << " (" << page.total << " rows), " << options.sortField
            << (options.ascending ? " ascending" : " descending") << "\n";
        out << BoardRowsTable(page.rows, AListColumns(Settings()->UsePool));
    }
    out.flush();
    return 0;
}
