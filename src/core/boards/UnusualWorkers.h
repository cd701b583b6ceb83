#pragma once
// The movement window's worker and the all-day fetch: fetched and parsed off
// the main thread into a list of their own.

#include "core/boards/DataRec.h"
#include "core/boards/UnusualRecords.h"
#include "core/cycle/IdleRequestWorker.h"

#include <QString>

struct TUnusualRequest {
    QString Filter; // the stored UnusualFilter
    bool UsePool = false;
};

struct TUnusualReply {
    bool Understood = false; // false: a failed fetch or no reply; keep the rows shown
    int Offered = 0;         // the entries the reply held, rows or not
    TDataLst Rows;
};

struct TAllDayMovements {
    bool Understood = false;
    int Offered = 0;
    TDataLst Rows;
    TYDCountTables Counts;
};

// Movements whose number could not be read are written to the run log.
TUnusualReply FetchUnusual(const TUnusualRequest& request);
TAllDayMovements FetchAllDayMovements();
// The all-day window's parse of a reply text, with the count tables.
TAllDayMovements ReadAllDayMovements(const QString& reply);

using TThrdUnUsual = TIdleRequestWorker<TUnusualRequest, TUnusualReply>;
