#pragma once
// Replies of the list service "/api/qt/clist/get", wrapped in the callback
// that the query names:
//   <cb>({"rc":0,"rt":6,"svr":...,"lt":1,"full":1,"data":{"total":N,"diff":[{"f2":11.85,...,"f12":"000001",...}]}});
// `fs` selects the members, comma-separated:
//   i:<market>.<code>     one outside index, e.g. i:100.HSI
//   b:BK0815 / BK0816 / BK0817   yesterday's limit-up, limit-up streak and touched-limit A-shares
//   b:BK0596              the margin-eligible A-shares
//   b:<sector code>       the members of a sector of the sector list (BoardService.h)
//   m:<market>+t:<board>  one A-share market segment (BoardService.h)
// (filters such as +f:!50 after a term are accepted and ignored). `fid` and
// `po` sort (po=1 largest first; f12 and f14 as text), `pn`/`pz` page, `fields` picks the members
// of each row (default f2,f3,f4,f5,f12,f13,f14,f15,f16,f17,f18), `np=1` gives
// diff as an array, otherwise as an object keyed "0", "1", ... A row without
// a trade today (suspended) has "-" for its prices, changes, volume and
// amount, and sorts after every row with a value either way. A selection
// without rows gives "data":null, as the live service does.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

struct ListQuery {
    QString callback; // already checked to be a plain script name, or empty
    QString fs;
    QString fields;
    QString fid;
    int po = 1;
    int pn = 1;
    int pz = 20;
    bool arrayDiff = false;
};

QByteArray ListReply(const MarketModel& model, const MarketSnapshot& snap, const ListQuery& query);

} // namespace marketsim
