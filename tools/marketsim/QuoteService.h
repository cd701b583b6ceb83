#pragma once
// Replies of the real-time quote service, path "/q=" followed by ids, each
// followed by ",". One statement per id, in GBK:
//   v_sh600000="1~浦发银行~600000~...~";   (88 "~" fields, as the live service)
// Indexes answer in the same layout with an empty book. An id the market
// does not know answers v_pv_none_match="1"; and the pseudo ids marketStat
// and stdunixtime give the server's date-time and its Unix time.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray QuoteReply(const MarketModel& model, const MarketSnapshot& snap, const QString& idList);

} // namespace marketsim
