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
    // How many entries data.allstock held, rows or not.
    int Offered = 0;
    // One line per movement whose number could not be read: its row is kept
    // with an empty quantity.
    QStringList Unread;
};

// Fills `into` (emptied first when the reply is understood) with TUnUsual
// records in reply order; SN is the position among the kept records. An
// entry without a security code is no movement and gives no row.
// `usePool` fills the pool tags from the stock pools.
TUnusualParse ParseUnusual(const QString& reply, bool usePool, TDataLst& into);
