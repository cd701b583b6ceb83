#pragma once
// Replies of the real-time quote service, path "/q=" followed by ids, each
// followed by ",". One statement per id, in GBK:
//   v_sh600000="1~浦发银行~600000~...~";   (88 "~" fields, as the live service)
// Indexes answer in the same layout with an empty book. As the live service:
// STAR Market lines (sh688..., sh689...) count the volumes of fields 6, 7, 8,
// 35 and 36 in shares, other lines in lots; a security without a trade today
// (suspended) has 0.00 open, high and low, volume 0, limits of -1 and "D" in
// field 40; a delisted one's line has four more fields before its time
// stamp, which is at field 34. An id the market
// does not know answers v_pv_none_match="1"; and the pseudo ids marketStat
// and stdunixtime give the server's date-time and its Unix time.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray QuoteReply(const MarketModel& model, const MarketSnapshot& snap, const QString& idList);

} // namespace marketsim
