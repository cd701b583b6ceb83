#pragma once
// `tickerly listings [--period N] [--data-dir DIR] [--json]`: the new
// listings of one period choice, paged as the new-listings window pages
// them; `tickerly listings --outside [--json]` the outside-index catalogue.

#include <QString>
#include <QStringList>

class QTextStream;

struct TListingsOptions {
    QString dataDir;
    bool json = false;
    bool outside = false;
    int period = -1; // an index of NewStockPeriods(); -1: the window's first choice
};

bool ParseListingsArgs(const QStringList& args, TListingsOptions& options, QString& error);
// Exit status 0, or 1 with a message on err when a page cannot be had.
int RunListingsCommand(const TListingsOptions& options, QTextStream& out, QTextStream& err);
