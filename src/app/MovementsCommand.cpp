#include "app/MovementsCommand.h"

#include "app/BoardCommandSupport.h"
#include "app/SimulatedMarket.h"
#include "core/boards/UnusualColumns.h"
#include "core/boards/UnusualEndpoints.h"
#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualReplies.h"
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

QString CountsTable(const char* title, const std::vector<TYDCountRow>& rows) {
    QString out = QString::fromUtf8(title) + QStringLiteral(" (%1)\n").arg(rows.size());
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
    if (!PrepareBoardCommand(QStringLiteral("movements"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    const QString url = options.allDay ? UnusualAllDayUrl() : UnusualUrl(Settings()->UnusualFilter);
    QString reply, error;
    if (!FetchBoardReply(url, reply, error))
        return Fail(err, error);
    TDataLst rows;
    const TUnusualParse parse = ParseUnusual(reply, !options.allDay && Settings()->UsePool, rows);
    if (!parse.Understood)
        return Fail(err, QStringLiteral("the reply is not a movement list"));
    for (const QString& skipped : parse.Skipped)
        err << "tickerly movements: left out " << skipped << "\n";
    const TYDCountTables counts = options.allDay ? CountMovements(rows) : TYDCountTables{};
    if (options.json) {
        QJsonObject root{{QStringLiteral("movements"), MovementsJson(rows)}};
        if (options.allDay) {
            root.insert(QStringLiteral("bullish"), RowsJson(counts.Bullish));
            root.insert(QStringLiteral("bearish"), RowsJson(counts.Bearish));
        }
        out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    } else {
        out << BoardRowsTable(rows, UnusualColumns(!options.allDay && Settings()->UsePool));
        if (options.allDay)
            out << "\n" << CountsTable("利好", counts.Bullish) << "\n" << CountsTable("利空", counts.Bearish);
    }
    out.flush();
    return 0;
}
