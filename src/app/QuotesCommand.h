#pragma once
// `tickerly quotes [--data-dir DIR] [--json] [ID ...]`: one quote cycle through
// the quote worker, without windows, and the records printed.

#include <QString>
#include <QStringList>

class QTextStream;

struct TQuotesOptions {
    QString dataDir;
    bool json = false;
    QStringList ids; // empty: the watch list of the data folder
};

// Parses the arguments after "quotes"; false with `error` set when they are bad.
bool ParseQuotesArgs(const QStringList& args, TQuotesOptions& options, QString& error);

// Runs the command (a QCoreApplication must exist); failed requests go to err
// as "tag: message" lines. Returns the exit status: 1 when the folder is
// unusable or every request failed, 0 otherwise.
int RunQuotesCommand(const TQuotesOptions& options, QTextStream& out, QTextStream& err);
