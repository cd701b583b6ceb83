/*
 * Consumes the shared --json and --data-dir words inside a command's argument loop.
 */
#include "app/CommandOptions.h"

bool TakeCommonOption(const QStringList& args, int& i, QString& dataDir, bool& json, QString& error) {
    if (args[i] == QLatin1String("--json")) {
        json = true;
        return true;
    }
    if (args[i] != QLatin1String("--data-dir"))
        return false;
    // A missing or empty folder still returns true but sets error, so callers stop here.
    if (i + 1 >= args.size() || args[i + 1].isEmpty())
        error = QStringLiteral("--data-dir needs a folder");
    else
        dataDir = args[++i];
    return true;
}
