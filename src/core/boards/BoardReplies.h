#pragma once
// Parsers of the sector list, sector members and A-share ranking replies.
// Each fills a list of its own, so a worker never touches the list a window
// paints. They return false when the text is not a reply at all (empty,
// garbage, cut short): the caller then keeps the rows it has. A reply that
// is well formed but has no rows returns true with an empty list.

#include "core/boards/DataRec.h"

#include <QString>

// `var BKCache=["...","..."]`: one TBKRec per quoted record, in reply order.
bool ParseBKCache(const QString& reply, TDataLst& into);

// `<callback>({"data":{"diff":[...]}})` of one sector's members. `usePool`
// fills each row's pool tag.
bool ParseBKStocks(const QString& reply, bool usePool, TDataLst& into);

// One page of the A-share ranking; `total` (when given) receives data.total,
// the number of rows of every page together.
bool ParseAList(const QString& reply, bool usePool, TDataLst& into, int* total = nullptr);
