#pragma once
// `tickerly boards [--kind HY|GN|DY] [--members CODE] [--data-dir DIR] [--json]`:
// the sector ranking of one kind, or one sector's members, as the sector
// windows show them. --kind also takes industry, concept and region.

#include <QString>
#include <QStringList>

class QTextStream;

struct TBoardsOptions {
    QString dataDir;
    bool json = false;
    QString kind = QStringLiteral("GN");
    QString members; // a sector code; empty: the ranking
};

bool ParseBoardsArgs(const QStringList& args, TBoardsOptions& options, QString& error);
// Exit status 0, or 1 with a message on err when the fetch or its reply fails.
int RunBoardsCommand(const TBoardsOptions& options, QTextStream& out, QTextStream& err);
