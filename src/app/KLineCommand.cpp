/*
 * Parses the kline command's options, loads one bar series with its indicators, and writes it as
 * indented JSON or as a fixed-width text table. RunKLineCommand wraps the default bar fetch so
 * that it counts failed requests, hands that wrapper to LoadBarSeries, and prints only when the
 * load succeeded and no request failed. KLineJson and KLineTable both read a list whose index 0 is
 * the newest bar. That is why a moving average counts as present only when enough older bars
 * follow it.
 */
#include "app/KLineCommand.h"

#include "app/ChartCommandSetup.h"
#include "app/SimulatedMarket.h"
#include "core/charts/KLineCache.h"
#include "core/charts/SeriesLoad.h"
#include "core/util/NumberRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cmath>

bool ParseKLineArgs(const QStringList& args, TKLineOptions& options, QString& error) {
    // The callback gets each value of --kind or --fq and returns false to reject it. Kind is
    // upper-cased and fq lower-cased before the check, so "--kind w" is stored as "W". Any name
    // other than --kind is handled as --fq.
    return ParseChartArgs(args, {QStringLiteral("--kind"), QStringLiteral("--fq")}, options.id,
                          options.dataDir, options.json, error,
                          [&](const QString& name, const QString& value) {
                              if (name == QLatin1String("--kind")) {
                                  const QString kind = value.toUpper();
                                  if (!IsBarKind(kind))
                                      return false;
                                  options.kind = kind;
                                  return true;
                              }
                              const QString fq = value.toLower();
                              if (!IsAdjustment(fq))
                                  return false;
                              options.fq = fq;
                              return true;
                          });
}

namespace {
// With bars newest first, bar i has a full window when window-1 older bars follow it. Example with
// 7 bars and window 5: i=2 gives 2+4=6, below 7, so the value is kept; i=3 gives 7, not below 7,
// so the result is null.
QJsonValue Average(const TDayDataList& list, int i, int window, double value) {
    return i + window - 1 < list.Count() ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// Non-finite values, such as an undefined RSI or band, become JSON null.
QJsonValue Present(double value) {
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// Table counterpart of Present: two decimals, or "-" for a non-finite value.
QString Cell(double value) {
    return std::isfinite(value) ? QString::number(value, 'f', 2) : QStringLiteral("-");
}
} // namespace

QByteArray KLineJson(const TDayDataList& list, const QString& id, const QString& kind, const QString& fq) {
    QJsonArray bars;
    for (int i = 0; i < list.Count(); ++i) {
        const TDayData& b = list[i];
        // Averages go through Average, and band and RSI values go through Present. EMA, MACD and
        // KDJ values are written as they stand, and volume is converted to double for the JSON
        // value.
        bars.append(QJsonObject{{QStringLiteral("date"), b.d},
                                {QStringLiteral("o"), b.o},
                                {QStringLiteral("h"), b.h},
                                {QStringLiteral("l"), b.l},
                                {QStringLiteral("c"), b.c},
                                {QStringLiteral("v"), double(b.v)},
                                {QStringLiteral("y"), b.y},
                                {QStringLiteral("ma5"), Average(list, i, 5, b.P5)},
                                {QStringLiteral("ma10"), Average(list, i, 10, b.P10)},
                                {QStringLiteral("ma20"), Average(list, i, 20, b.P20)},
                                {QStringLiteral("ma30"), Average(list, i, 30, b.P30)},
                                {QStringLiteral("ma60"), Average(list, i, 60, b.P60)},
                                {QStringLiteral("ema12"), b.EMA12},
                                {QStringLiteral("ema26"), b.EMA26},
                                {QStringLiteral("diff"), b.DIFF},
                                {QStringLiteral("dea"), b.DEA},
                                {QStringLiteral("bar"), b.BAR},
                                {QStringLiteral("rsv"), b.RSV},
                                {QStringLiteral("kdj_k"), b.KDJ_K},
                                {QStringLiteral("kdj_d"), b.KDJ_D},
                                {QStringLiteral("kdj_j"), b.KDJ_J},
                                {QStringLiteral("boll_mid"), Present(b.BOLL_MID)},
                                {QStringLiteral("boll_up"), Present(b.BOLL_UP)},
                                {QStringLiteral("boll_dn"), Present(b.BOLL_DN)},
                                {QStringLiteral("rsi6"), Present(b.RSI6)},
                                {QStringLiteral("rsi12"), Present(b.RSI12)},
                                {QStringLiteral("rsi24"), Present(b.RSI24)}});
    }
    const QJsonObject o{{QStringLiteral("id"), id},
                        {QStringLiteral("kind"), kind},
                        {QStringLiteral("fq"), fq},
                        {QStringLiteral("bars"), bars}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString KLineTable(const TDayDataList& list, const QString& id, const QString& kind, const QString& fq) {
    QString text;
    QTextStream out(&text);
    out << id << "  " << list.StockName << "  " << kind << " " << fq << "  " << list.Count() << " bars\n";
    // QTextStream keeps a field width for every following item until it is changed. So each bare
    // heading from "open" on is padded to 10 right-aligned characters; "date" alone is
    // left-aligned and "volume" gets 14. The width is reset to 0 before each newline so the
    // newline itself is not padded.
    out << qSetFieldWidth(10) << Qt::left << "date" << qSetFieldWidth(10) << Qt::right << "open"
        << "high"
        << "low"
        << "close" << qSetFieldWidth(14) << "volume" << qSetFieldWidth(10) << "ma5"
        << "ma20"
        << "ma60"
        << "diff"
        << "dea"
        << "macd"
        << "k"
        << "d"
        << "j"
        << "up"
        << "dn"
        << "rsi6"
        << "rsi12"
        << "rsi24" << qSetFieldWidth(0) << "\n";
    const auto num = [](double x) { return QString::number(x, 'f', 2); };
    for (int i = 0; i < list.Count(); ++i) {
        const TDayData& b = list[i];
        // Same full-window rule as Average, shown as "-" instead of null. Only the 5-, 20- and
        // 60-bar averages are columns here, and the MACD lines use three decimals.
        const auto ma = [&](int window, double v) {
            return i + window - 1 < list.Count() ? num(v) : QStringLiteral("-");
        };
        out << qSetFieldWidth(10) << Qt::left << b.d << Qt::right << num(b.o) << num(b.h) << num(b.l)
            << num(b.c) << qSetFieldWidth(14) << b.v << qSetFieldWidth(10) << ma(5, b.P5) << ma(20, b.P20)
            << ma(60, b.P60) << QString::number(b.DIFF, 'f', 3) << QString::number(b.DEA, 'f', 3)
            << QString::number(b.BAR, 'f', 3) << num(b.KDJ_K) << num(b.KDJ_D) << num(b.KDJ_J)
            << Cell(b.BOLL_UP) << Cell(b.BOLL_DN) << Cell(b.RSI6) << Cell(b.RSI12) << Cell(b.RSI24)
            << qSetFieldWidth(0) << "\n";
    }
    return text;
}

int RunKLineCommand(const TKLineOptions& options, QTextStream& out, QTextStream& err) {
    if (!PrepareChartCommand(QStringLiteral("kline"), options.dataDir, err))
        return 1;
    TSimulatedMarket simulator;
    int failed = 0;
    const TBarFetch base = DefaultBarFetch();
    // Every request LoadBarSeries makes through this wrapper adds to failed when it does not
    // succeed, so a failed download is counted even if the loader still returns true.
    const TBarFetch counting = [&](const QString& url, bool& ok) {
        const QString text = base(url, ok);
        if (!ok)
            ++failed;
        return text;
    };
    TDayDataList list;
    QString error;
    const bool loaded = LoadBarSeries(list, options.id, options.kind, options.fq, error, counting);
    // ReportFailedRequests runs before the outcome is decided, on both the success and the failure
    // path.
    ReportFailedRequests(err);
    if (!loaded || failed > 0) {
        // A load that failed prints the loader's own error. A load that succeeded despite a failed
        // request names the id instead. Either way the status is 1 and nothing is written to out.
        err << "tickerly kline: "
            << (loaded ? QStringLiteral("the bar download failed for ") + options.id : error) << "\n";
        return 1;
    }
    out << (options.json ? QString::fromUtf8(KLineJson(list, options.id, options.kind, options.fq))
                         : KLineTable(list, options.id, options.kind, options.fq));
    out.flush();
    return 0;
}
