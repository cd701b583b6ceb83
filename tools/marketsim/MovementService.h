#pragma once
// The unusual-movement feed of the simulated market, read off its own price
// walk: a movement is published at the minute the walk shows it (a five-minute
// run, a dive from a high, a large minute of trade, the price reaching or
// leaving its limit, the open against the previous close, the five-day line,
// yesterday's range and sixty days of closes). The day's movements are worked
// out once per date for a fixed sample of the A-shares; a request sees those
// published up to the session's current second.
//
//   GET /getAllStockChanges?type=8201,4,...&cb=<name>&pageindex=0&pagesize=64&...
//   <cb>({"rc":0,"rt":4,"svr":1,"lt":1,"full":1,"data":{"tc":<count>,"allstock":[
//        {"tm":93512,"c":"600000","m":1,"n":"浦发银行","t":8201,"i":"0.012300,10.42000,0.012300"},...]}})
//
// Newest first; only the asked types; an empty type list gives an empty list.
// "i" is a text of three numbers: the movement's number, the price at the
// movement and the number again. The number is a fraction for the percent
// kinds, the price / 100 for the price kinds and a share count for the order
// kinds.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace marketsim {

struct SimMovement {
    int second = 0; // session second it was published; the auction's are negative
    int tm = 0;     // HHMMSS as shown
    int type = 0;
    QString code;
    int marketNo = 0;
    QByteArray nameUtf8;
    double number = 0;
    bool shares = false;
    double price = 0; // the price at that moment
    double limitUp = 0, limitDown = 0;
};

// The movements published up to the snapshot's moment, oldest first.
std::vector<SimMovement> MovementsUntil(const MarketModel& model, const MarketSnapshot& snap);

QByteArray MovementsReply(const MarketModel& model, const MarketSnapshot& snap, const QString& callback,
                          const QString& types, int pageIndex, int pageSize);

} // namespace marketsim
