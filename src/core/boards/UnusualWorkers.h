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
    TDataLst Rows;
};

struct TAllDayMovements {
    bool Understood = false;
    TDataLst Rows;
    TYDCountTables Counts;
};

// Movements left out of a parse are written to the run log under `tag`.
TUnusualReply FetchUnusual(const TUnusualRequest& request);
TAllDayMovements FetchAllDayMovements();
// The all-day window's parse of a reply text, with the count tables.
TAllDayMovements ReadAllDayMovements(const QString& reply);

using TThrdUnUsual = TIdleRequestWorker<TUnusualRequest, TUnusualReply>;
