#pragma once
// `tickerly ranking [--sort FIELD] [--asc] [--page N] [--size N] [--data-dir DIR] [--json]`:
// one page of the A-share ranking as its window shows it. FIELD is the
// service's sort field ("f3" by default, as a title click sends it); the page
// size follows APHRecords' rule (5..50, else 30; default APHRecords). A page
// past the last shows the last page.

#include <QString>
#include <QStringList>

class QTextStream;

struct TRankingOptions {
    QString dataDir;
    bool json = false;
    QString sortField = QStringLiteral("f3");
    bool ascending = false;
    int page = 1;
    int size = 0; // 0: APHRecords of config.ini
};

bool ParseRankingArgs(const QStringList& args, TRankingOptions& options, QString& error);
int RunRankingCommand(const TRankingOptions& options, QTextStream& out, QTextStream& err);
