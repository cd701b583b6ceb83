/*
 * Runs the minutes command. It parses --days, loads the one-day or five-day minute series with
 * LoadTimeSeries, and writes it as indented JSON or as a fixed-width table. The command fails when
 * the load fails or when ReportFailedRequests counts any failed request.
 */
#include "app/MinutesCommand.h"

#include "app/ChartCommandSetup.h"
#include "app/SimulatedMarket.h"
#include "core/charts/SeriesLoad.h"
#include "core/util/NumberRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

bool ParseMinutesArgs(const QStringList& args, TMinutesOptions& options, QString& error) {
    // --days is the only extra option, so the callback ignores the name and accepts only "1" or
    // "5".
    return ParseChartArgs(args, {QStringLiteral("--days")}, options.id, options.dataDir, options.json, error,
                          [&](const QString&, const QString& value) {
                              if (value != QLatin1String("1") && value != QLatin1String("5"))
                                  return false;
                              options.days = value.toInt();
                              return true;
                          });
}

QByteArray MinutesJson(const TTimeDataList& list) {
    QJsonArray slots;
    for (const TTimeData& s : list.Items())
        slots.append(QJsonObject{{QStringLiteral("t"), s.t},
                                 {QStringLiteral("p"), s.p},
                                 {QStringLiteral("v"), double(s.v)},
                                 {QStringLiteral("cv"), double(s.cv)},
                                 {QStringLiteral("vp"), s.vp},
                                 {QStringLiteral("ini"), s.Ini}});
    const QJsonObject o{{QStringLiteral("id"), list.FStockID},
                        {QStringLiteral("kind"), list.ShapeType},
                        {QStringLiteral("name"), list.FStockName},
                        {QStringLiteral("prevClose"), list.FLastPrice},
                        {QStringLiteral("slots"), slots}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString MinutesTable(const TTimeDataList& list) {
    QString text;
    QTextStream out(&text);
    // ShapeType "5" is labelled five days and any other value one day. Prices are formatted with
    // the list's DecimalDigit.
    out << list.FStockID << "  " << list.FStockName << "  "
        << (list.ShapeType == QLatin1String("5") ? "five days" : "one day") << "  previous close "
        << FormatPrice(list.DecimalDigit, list.FLastPrice) << "  " << list.FNowTime << "\n";
    // The 12-character width carries over to each following heading, so "average" through "day
    // vol" are all right-aligned at that width.
    out << qSetFieldWidth(14) << Qt::left << "time" << qSetFieldWidth(12) << Qt::right << "price"
        << "average"
        << "minute vol"
        << "day vol" << qSetFieldWidth(0) << "\n";
    for (const TTimeData& s : list.Items()) {
        out << qSetFieldWidth(14) << Qt::left << s.t << qSetFieldWidth(12) << Qt::right;
        // A slot with zero price that is not marked Ini prints "-" in all four columns. Otherwise
        // it prints price and average, then cv under "minute vol" and v under "day vol".
        if (s.Ini || s.p != 0)
            out << FormatPrice(list.DecimalDigit, s.p) << FormatPrice(list.DecimalDigit, s.vp) << s.cv << s.v;
        else
            out << "-"
                << "-"
                << "-"
                << "-";
        out << qSetFieldWidth(0) << "\n";
    }
    return text;
}

int RunMinutesCommand(const TMinutesOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareChartCommand(QStringLiteral("minutes"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    TTimeDataList list;
    // Five days requests kind "5"; one day requests kind "T".
    const bool loaded =
        LoadTimeSeries(list, options.id, options.days == 5 ? QStringLiteral("5") : QStringLiteral("T"));
    const int failures = ReportFailedRequests(err);
    // Any failed request fails the command, even when the series loaded.
    if (!loaded || failures > 0) {
        err << "tickerly minutes: no minute data for " << options.id << "\n";
        return 1;
    }
    out << (options.json ? QString::fromUtf8(MinutesJson(list)) : MinutesTable(list));
    out.flush();
    return 0;
}
