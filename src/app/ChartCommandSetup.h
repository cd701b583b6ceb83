#pragma once
// What the `minutes` and `kline` commands share: their options, the data
// folder and hosts set up as the program's start-up does, and the check of
// the identifier (the chart window shows Shanghai and Shenzhen securities only).

#include <QString>
#include <QStringList>

class QTextStream;

// "sh" or "sz" and six digits, letters in any case; the lower-cased id, or empty.
QString ChartCommandID(const QString& arg);

// Chooses the data folder and loads the settings and hosts; false with a
// message on err ("tickerly <command>: ...") when the folder cannot be used.
bool PrepareChartCommand(const QString& command, const QString& dataDir, QTextStream& err);

// The failed requests reported so far, as "tag: message" lines on err; their count.
int ReportFailedRequests(QTextStream& err);

// Reads "--data-dir DIR", "--json" and the one identifier; other options go
// to `option(name, value)`, which returns false when it does not know them.
// `valued` lists the options that take a value.
template <class Option>
bool ParseChartArgs(const QStringList& args, const QStringList& valued, QString& id, QString& dataDir,
                    bool& json, QString& error, Option option) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--data-dir") || valued.contains(arg)) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                error = arg + QStringLiteral(" needs a value");
                return false;
            }
            const QString value = args[++i];
            if (arg == QLatin1String("--data-dir"))
                dataDir = value;
            else if (!option(arg, value)) {
                error = QStringLiteral("bad value for ") + arg + QStringLiteral(": ") + value;
                return false;
            }
        } else if (arg.startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("unknown option ") + arg;
            return false;
        } else if (!id.isEmpty()) {
            error = QStringLiteral("only one security id, got ") + arg;
            return false;
        } else {
            id = ChartCommandID(arg);
            if (id.isEmpty()) {
                error = QStringLiteral("not a Shanghai or Shenzhen security id (e.g. sh600000): ") + arg;
                return false;
            }
        }
    }
    if (id.isEmpty()) {
        error = QStringLiteral("a security id is needed, e.g. sh600000");
        return false;
    }
    return true;
}
