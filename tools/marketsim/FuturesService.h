#pragma once
// Replies of the index-futures quote service,
// "/em_futures2010numericapplication/index.aspx?type=f&id=IF26121":
//   var aff_data={futures:["IF2612,沪深2612,8,<prev>,<open>,<price>,<high>,<low>,<amount 10k>,<lots>,...,
//                           <change>,<change%>,...,<inner>,<outer>,...,<YYYYMMDDhhmmss>,0"],
//                 extendedFutures:["<ask1>,<qty>|<bid1>,<qty>","<time>,<price>,<lots>,<B|S>|..."]};
// The quote is the first double-quoted item; after the word extendedFutures
// come the order book (sell 1 then buy 1) and the six newest trades. A
// contract that does not trade today gets empty items.

#include "marketsim/MarketModel.h"

#include <QByteArray>

namespace marketsim {

QByteArray FuturesReply(const MarketModel& model, const MarketSnapshot& snap, const QString& requestedId);

} // namespace marketsim
