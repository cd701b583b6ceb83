#pragma once
// The movement feed's reply: `<callback>({"data":{"allstock":[{"tm":93512,
// "c":"600000","m":1,"n":"浦发银行","t":8201,"i":0.0523},...]}})`.

#include "core/boards/DataRec.h"

#include <QString>
#include <QStringList>

struct TUnusualParse {
    // False when the text is no reply at all (a failed fetch, garbage): the
    // caller keeps the rows it has. A reply without data or allstock is
    // understood and empty.
    bool Understood = false;
    // One line per movement left out because its number could not be read.
    QStringList Skipped;
};

// Fills `into` (emptied first when the reply is understood) with TUnUsual
// records in reply order; SN is the position among the kept records.
// `usePool` fills the pool tags from the stock pools.
TUnusualParse ParseUnusual(const QString& reply, bool usePool, TDataLst& into);
