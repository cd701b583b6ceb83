/*
 * Runs the movements command. It fetches either the live unusual-movement list, filtered by the
 * settings' UnusualFilter and pool choice, or the whole day's movements with their bullish and
 * bearish counts. It prints them as a board table or as JSON. Both replies are put into one
 * TAllDayMovements, so the checks and the output share one path. Counts is filled only by the
 * all-day fetch and printed only then.
 */
#include "app/MovementsCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/CommandOptions.h"
#include "app/SimulatedMarket.h"
#include "core/boards/UnusualColumns.h"
#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualWorkers.h"
#include "core/settings/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
int Fail(QTextStream& err, const QString& why) {
    err << "tickerly movements: " << why << "\n";
    return 1;
}

// Row supplies a static FieldNames() and a Value(name) per row; each row becomes one object keyed
// by those names.
template <class Row> QJsonArray RowsJson(const std::vector<Row>& rows) {
    QJsonArray array;
    for (const Row& row : rows) {
        QJsonObject object;
        for (const QString& name : Row::FieldNames())
            object.insert(name, row.Value(name));
        array.append(object);
    }
    return array;
}

// Same as RowsJson, but for a list of record pointers keyed by TUnUsual's field names.
QJsonArray MovementsJson(const TDataLst& rows) {
    QJsonArray array;
    for (const auto& rec : rows) {
        QJsonObject object;
        for (const QString& name : TUnUsual::FieldNames())
            object.insert(name, rec->Value(name));
        array.append(object);
    }
    return array;
}

// Example: a title with two rows prints the title followed by "(2)", then one line per row with
// id, name and count separated by two spaces.
QString CountsTable(const char* title, const std::vector<TYDCountRow>& rows) {
    QString out = QString::fromUtf8(title) + QStringLiteral(" (%1)\n").arg(rows.size());
    // Filling %1 and %2 in one arg call keeps a "%2" inside the id from being replaced by the
    // name.
    for (const TYDCountRow& row : rows)
        out += QStringLiteral("%1  %2  %3\n").arg(row.StockID, row.StockName).arg(row.count);
    return out;
}
} // namespace

bool ParseMovementsArgs(const QStringList& args, TMovementsOptions& options, QString& error) {
    for (int i = 0; i < args.size() && error.isEmpty(); ++i) {
        if (TakeCommonOption(args, i, options.dataDir, options.json, error))
            continue;
        if (args[i] == QLatin1String("--all-day"))
            options.allDay = true;
        else
            error = QStringLiteral("unknown option ") + args[i];
    }
    return error.isEmpty();
}

int RunMovementsCommand(const TMovementsOptions& options, QTextStream& out, QTextStream& err) {
    const QString command = QStringLiteral("movements");
    if (!PrepareBoardCommand(command, options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    CollectFetchReports();
    // The pool setting applies only to the live list; the all-day fetch and its table columns use
    // no pool.
    const bool usePool = !options.allDay && Settings()->UsePool;
    // The windows' own fetches: movements left out of a reply are reported
    // with the failed requests.
    TAllDayMovements day;
    if (options.allDay) {
        day = FetchAllDayMovements();
    } else {
        TUnusualReply live = FetchUnusual({Settings()->UnusualFilter, usePool});
        day.Understood = live.Understood;
        day.Offered = live.Offered;
        day.Rows = std::move(live.Rows);
    }
    // Fetch reports go out before either check, so they appear even when the command fails.
    PrintFetchReports(command, err);
    if (!day.Understood)
        return Fail(err, QStringLiteral("the reply is not a movement list"));
    // Movements that all came to nothing are a reply misread, not a quiet market.
    if (day.Offered > 0 && day.Rows.Count() == 0)
        return Fail(err, QStringLiteral("none of the reply's %1 movement(s) could be read").arg(day.Offered));
    if (options.json) {
        QJsonObject root{{QStringLiteral("movements"), MovementsJson(day.Rows)}};
        if (options.allDay) {
            root.insert(QStringLiteral("bullish"), RowsJson(day.Counts.Bullish));
            root.insert(QStringLiteral("bearish"), RowsJson(day.Counts.Bearish));
        }
        out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    } else {
        out << BoardRowsTable(day.Rows, UnusualColumns(usePool));
        if (options.allDay)
            out << "\n"
                << CountsTable("利好", day.Counts.Bullish) << "\n"
                << CountsTable("利空", day.Counts.Bearish);
    }
    out.flush();
    return 0;
}
