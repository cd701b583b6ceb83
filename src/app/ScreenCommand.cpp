/*
 * Runs a screening condition or a saved pool's screen and prints the matches. Parsing demands
 * exactly one of a condition string and --pool. Running turns either one into a TSeltionFieldLst,
 * parsed from the condition or read from the pool file, and queries with the string
 * ConditionString rebuilds from that list. A condition fetches one page of the requested size. A
 * pool fetches every match and fills the page fields as a single page that holds them all. Rows
 * come from ScreenRowCells in the list's field order, printed as tab-separated text with a footer
 * or as JSON with the paging figures.
 */
#include "app/ScreenCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/ScreenQuery.h"
#include "core/screener/StockPoolPara.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>

namespace {
int Fail(QTextStream& err, const QString& why) {
    err << "tickerly screen: " << why << "\n";
    return 1;
}

// Bounds are inclusive, and `into` is left unchanged on failure.
bool IntValue(const QString& text, int low, int high, int& into) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    into = v;
    return true;
}

// Always returns true; the outcome is only in `error`. Whether or not the check passes, the value
// is consumed. When an option is given twice, the later value wins.
bool TakeValued(const QStringList& args, int& i, TScreenOptions& o, QString& error) {
    const QString& arg = args[i];
    if (i + 1 >= args.size()) {
        error = arg + QStringLiteral(" needs a value");
        return true;
    }
    const QString& value = args[++i];
    // Only the branch whose name matches runs its range check.
    if (arg == QLatin1String("--page") && !IntValue(value, 1, 1000000, o.page))
        error = QStringLiteral("--page takes a page number from 1");
    else if (arg == QLatin1String("--size") && !IntValue(value, 1, kScreenMaxPageSize, o.size))
        error = QStringLiteral("--size takes 1 to 6000");
    else if (arg == QLatin1String("--pool") && !IntValue(value, 1, 3, o.pool))
        error = QStringLiteral("--pool takes 1, 2 or 3");
    return true;
}

QJsonObject RowObject(const TSeltionFieldLst& list, const QStringList& cells) {
    QJsonObject row;
    // Keys are each field's FieldCode. cells.value(i) gives an empty string when a row has fewer
    // cells than fields.
    for (int i = 0; i < list.Count(); ++i)
        row.insert(list.Items()[size_t(i)].FieldCode, cells.value(i));
    return row;
}

QString Json(const QString& condition, const TSeltionFieldLst& list, const TScreenReply& reply) {
    QJsonArray rows;
    for (int i = 0; i < reply.Results.size(); ++i)
        rows.append(RowObject(list, ScreenRowCells(list, reply.Results[i], i + 1)));
    QJsonObject o;
    o.insert(QStringLiteral("condition"), condition);
    // The page figures are strings in the reply, so they appear in the JSON as strings.
    o.insert(QStringLiteral("page"), reply.AtPage);
    o.insert(QStringLiteral("pageCount"), reply.PageCount);
    o.insert(QStringLiteral("pageSize"), reply.PageSize);
    o.insert(QStringLiteral("total"), reply.AllCount);
    o.insert(QStringLiteral("rows"), rows);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

QString Table(const TSeltionFieldLst& list, const TScreenReply& reply) {
    QStringList header;
    for (const TSeltionField& f : list.Items())
        header << f.FieldCaption.trimmed();
    QString out = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int i = 0; i < reply.Results.size(); ++i)
        out += ScreenRowCells(list, reply.Results[i], i + 1).join(QLatin1Char('\t')) + QLatin1Char('\n');
    // The three QString arguments fill %1, %2 and %3 in order.
    out += QStringLiteral("page %1/%2, %3 matches\n").arg(reply.AtPage, reply.PageCount, reply.AllCount);
    return out;
}

bool PoolCondition(int pool, TSeltionFieldLst& list, QString& error) {
    TStockPoolPara para;
    // Only an unreadable file is an error here. In any other state PoolList decides whether the
    // pool exists.
    if (para.Load() == TPoolFileState::Unreadable) {
        error = TStockPoolPara::FilePath() + QStringLiteral(" cannot be read");
        return false;
    }
    // Users number pools 1 to 3, while PoolList counts from 0; --pool 2 reads PoolList(1).
    const std::optional<TSeltionFieldLst> saved = para.PoolList(pool - 1);
    if (!saved) {
        error = QStringLiteral("pool %1 is not defined").arg(pool);
        return false;
    }
    list = *saved;
    return true;
}

bool RunQuery(const TScreenOptions& o, const QString& condition, TScreenReply& reply, QString& error) {
    if (!o.pool)
        return FetchScreenPage(condition, o.page, o.size, reply, error);
    // Every match lands in reply.Results, and the page fields are then made up. For example, 57
    // matches give page 1/1, size 57 and total 57.
    if (!FetchScreenAll(condition, reply.Results, error))
        return false;
    const QString count = QString::number(reply.Results.size());
    reply.AtPage = reply.PageCount = QStringLiteral("1");
    reply.PageSize = reply.AllCount = count;
    return true;
}
} // namespace

bool ParseScreenArgs(const QStringList& args, TScreenOptions& options, QString& error) {
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        const QString& arg = args[i];
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        if (arg == QLatin1String("--page") || arg == QLatin1String("--size") ||
            arg == QLatin1String("--pool"))
            TakeValued(args, i, options, error);
        else if (arg.startsWith(QLatin1String("--")) || !options.condition.isEmpty())
            error = QStringLiteral("unknown option ") + arg;
        else
            options.condition = arg;
    }
    // Both given or neither gives an error. Plain "screen" makes both sides true; "screen X --pool
    // 1" makes both false.
    if (error.isEmpty() && options.condition.isEmpty() == !options.pool)
        error = QStringLiteral("screen takes a condition or --pool 1|2|3");
    return error.isEmpty();
}

int RunScreenCommand(const TScreenOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareBoardCommand(QStringLiteral("screen"), options.dataDir, err))
        return 1;
    TSeltionFieldLst list;
    QString error;
    // The condition is parsed before any network work, so a bad condition or pool fails without a
    // request.
    const bool understood = options.pool ? PoolCondition(options.pool, list, error)
                                         : SeltionFieldsFromCondition(options.condition, list, error);
    if (!understood)
        return Fail(err, error);
    // The query, and the "condition" echoed in JSON, is this rebuilt string rather than the text
    // the user typed.
    const QString condition = ConditionString(list);
    TSimulatedMarket simulator;
    TScreenReply reply;
    if (!RunQuery(options, condition, reply, error))
        return Fail(err, error);
    out << (options.json ? Json(condition, list, reply) : Table(list, reply));
    out.flush();
    return 0;
}
