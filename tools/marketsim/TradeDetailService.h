#pragma once
// Replies of the trade-detail service,
// "/ifzqgtimg/appstock/app/HsDealinfo/getMingxi?code=sh600000&_callback=jsonp55&_=0.…":
//   jsonp55({"code":0,"msg":"","data":{"data":"<trade>|<trade>|…","index":"<n>","date":"YYYYMMDD"}})
// Trades oldest first, the day's last 20 of the same stream as the quote's
// field 29, each "serial\/hh:mm:ss\/price\/change\/lots\/amount\/B|S". An
// index, a suspended or an unknown id gets an empty trade list.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray TradeDetailReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                            const QString& id);

} // namespace marketsim
