#pragma once
// The bar feed:
//   GET /appstock/app/fqkline/get?_var=kline_dayqfq&param=<id>,<period>,<start>,<end>,<count>,<fq>&r=...
//   kline_dayqfq={"code":0,"msg":"","data":{"<id>":{"<fq><period>":[["YYYY-MM-DD","open","close",
//   "high","low","volume"],...],"qt":{}}}}
// period is day, week or month; fq is qfq, hfq or empty (unadjusted, the key
// then being the bare period). Bars whose date lies in [start, end], oldest
// first, at most <count> (the newest ones). Week and month bars are gathered
// from the day bars and dated by their last trading day; today's bar is the
// live quote. Anything unreadable gets {"code":-1,"msg":"param error","data":[]}.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray KLineReply(const MarketModel& model, const MarketSnapshot& snap, const QString& var,
                      const QString& param);

} // namespace marketsim
