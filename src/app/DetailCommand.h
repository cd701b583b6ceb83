#pragma once
// `tickerly detail ID [--data-dir DIR] [--json]`: one quote cycle for one
// security as the quote detail window's security (so its recent trades come
// from the trade-detail feed when the quote carries none), printed as the
// window shows it: the quote, the detail figures, the order book and the six
// recent trades.

#include <QString>
#include <QStringList>

class QTextStream;

struct TDetailOptions {
    QString dataDir;
    bool json = false;
    QString id;
};

// Parses the arguments after "detail"; false with `error` set when they are bad.
bool ParseDetailArgs(const QStringList& args, TDetailOptions& options, QString& error);

// Runs the command (a QCoreApplication must exist). Returns 1 when the folder
// is unusable or no quote came, 0 otherwise; failed requests go to err.
int RunDetailCommand(const TDetailOptions& options, QTextStream& out, QTextStream& err);
