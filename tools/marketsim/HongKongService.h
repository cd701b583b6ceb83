#pragma once
// Replies of the Hong Kong quote service,
// "/EM_Finance2014NumericApplication/JS.aspx?cb=<name>&type=CT&cmd=007005,099885,&...":
//   <name>(["5,00700,腾讯控股,<open>,<prev>,<price>,<change>,<change%>,<turnover%>,<high>,<low>,
//           <volume>,<amount>,...,<YYYYMMDDhhmmss>,...,<book>,-", ...]);
// one double-quoted item per known code, in the order asked. Each code of cmd
// is the five-digit code followed by the market digit 5. Field 34, the book,
// is twenty "price~quantity~orders" groups joined by "|": groups 0-9 sell 10
// down to sell 1, 10 buy 5, 11 "sell 1 price~buy 1 price~0", 12-15 buy 1 to
// buy 4 and 16-19 buy 6 to buy 9, which is the order in which the quote
// decoder reads the levels.

#include "marketsim/MarketModel.h"

#include <QByteArray>

namespace marketsim {

QByteArray HongKongReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                         const QString& cmd);

} // namespace marketsim
