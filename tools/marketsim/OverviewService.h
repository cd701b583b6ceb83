#pragma once
// The feeds of the overall market view, from the same prices as every
// other feed:
//   GET /api/market_indicator/latest
//       {"code":0,"data":{"market_temperature":..,"rise_count":..,"fall_count":..,"stay_count":..,
//        "limit_up_count":..,"limit_down_count":..,"limit_up_broken_count":..,
//        "limit_up_broken_ratio":..}}                 the A-shares' breadth and limits
//   GET /api/qt/ulist.np/get?...&cb=<cb>&secids=0.399006,1.000001,...
//       <cb>({"rc":0,"data":{"total":n,"diff":[{"f14","f12","f13","f2","f3","f4","f6",
//        "f104","f105","f106"}...]}});                 by f3, highest first; breadth of the
//                                                       index's own market for markets 0 and 1
//   GET /api/messages/todayDaPanYiDong?headmark=0
//       {"Messages":[{"Id","BkjInfo":{"Id","Name"},"BkYiDongType":1|2,"Title","CreatedAt"}...]}
//                                                       concept sectors that moved, newest first
//   GET /api/qt/kamt/get?...&cb=<cb>
//       <cb>({"rc":0,"data":{"hk2sh":{"dayNetAmtIn":..},"hk2sz":{...},...}});   in 万
// The day's movements, which the view counts, are the movement feed's own.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray MarketIndicatorReply(const MarketModel& model, const MarketSnapshot& snap);
QByteArray IndexUlistReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                           const QString& secids);
QByteArray SectorMovesReply(const MarketModel& model, const MarketSnapshot& snap);
QByteArray NorthboundReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback);

} // namespace marketsim
