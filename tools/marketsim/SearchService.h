#pragma once
// The two endpoints of the stock search, from the securities the market quotes.
//   GET /www/js/StockJS.js   the security table as a GBK script:
//       var StockListJS=[{"F":"1","C":"600000","N":"浦发银行","S":"PFYH"},...];
//     F is the kind (1 stock, 3 index), C the code, N the name, S the pinyin initials.
//   GET /s3/?v=2&q=<text>&t=all   suggestions for a code, name or initials fragment:
//       v_hint="sh~600030~\u4e2d\u4fe1\u8bc1\u5238~zxzq~GP-A^hk~00700~...~txkg~GP";
//     market, code, name (\uXXXX escapes), lower-case initials, type; at most
//     ten entries, an exact code first. No match answers v_hint="N";
//     Stocks of the STAR market (688...) are not suggested: as with the live
//     service, the client's local table covers them.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray StockListScript(const MarketModel& model);
QByteArray SuggestReply(const MarketModel& model, const QString& query);

} // namespace marketsim
