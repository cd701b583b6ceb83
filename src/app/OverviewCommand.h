#pragma once
// `tickerly overview [--data-dir DIR] [--json]`: one cycle of the overall
// market view — the figures of its three boxes and the first 10 rows of each
// of its tables.

#include <QString>
#include <QStringList>

class QTextStream;

struct TOverviewOptions {
    QString dataDir;
    bool json = false;
};

bool ParseOverviewArgs(const QStringList& args, TOverviewOptions& options, QString& error);
// Exit status 0, or 1 with one line per failed feed on err.
int RunOverviewCommand(const TOverviewOptions& options, QTextStream& out, QTextStream& err);
