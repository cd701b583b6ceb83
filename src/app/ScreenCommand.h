#pragma once
// `tickerly screen 'CONDITION' [--page N] [--size N] [--data-dir DIR] [--json]`
// runs a screening condition string and prints one page of matches with the
// screener's columns; `tickerly screen --pool 1|2|3` runs a saved pool's
// screen and prints all of its matches (every page).

#include <QString>
#include <QStringList>

class QTextStream;

struct TScreenOptions {
    QString dataDir;
    bool json = false;
    QString condition;
    int pool = 0; // 1..3; 0: the condition
    int page = 1;
    int size = 40;
};

bool ParseScreenArgs(const QStringList& args, TScreenOptions& options, QString& error);
// Exit status 0, or 1 with a message on err when the pool is not defined, the
// fetch fails or the reply is not one.
int RunScreenCommand(const TScreenOptions& options, QTextStream& out, QTextStream& err);
