#pragma once
// `tickerly movements [--all-day] [--data-dir DIR] [--json]`: the latest 64
// unusual movements of the types of UnusualFilter, as the movement window
// shows them, or with --all-day every movement of the day with the bullish
// and bearish count tables of the all-day window. --json gives
// {"movements":[...]} (and "bullish" and "bearish" with --all-day), each row
// keyed by its record's field names.

#include <QString>
#include <QStringList>

class QTextStream;

struct TMovementsOptions {
    QString dataDir;
    bool json = false;
    bool allDay = false;
};

bool ParseMovementsArgs(const QStringList& args, TMovementsOptions& options, QString& error);
int RunMovementsCommand(const TMovementsOptions& options, QTextStream& out, QTextStream& err);
