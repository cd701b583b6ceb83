#pragma once
// The minute feeds of the charts, from the same walk as the live quote (the
// minute of the snapshot is the quote's own, so the two agree):
//   GET /appstock/app/minute/query?_var=TimeData&code=<id>&r=...
//       TimeData={"code":0,"msg":"","data":{"<id>":{"data":{"data":["0930 10.50 1234",...],
//       "date":"YYYYMMDD"},"qt":{}}}}          one line per minute so far: HHMM price lots-so-far
//   GET /appstock/app/day/query?_var=fdays_data&code=<id>&r=...
//       fdays_data={"code":0,"msg":"","data":{"<id>":{"data":[{"date":"YYYYMMDD","prec":"10.40",
//       "data":[...]},...],"qt":{}}}}           five trading days, newest first
//   GET /flashdata/hushen/minute/<id>.js?maxage=110&...
//       min_data="\n\ date:YYMMDD\n\ 0930 3347.19 1234567\n\ ... ";   a script, one minute a line
// An id the market does not know gets {"code":-1,"msg":"param error","data":[]}
// (the script: a 404).

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>

namespace marketsim {

QByteArray MinuteQueryReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id);
QByteArray FiveDayReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id);
// Empty when the id is unknown.
QByteArray MinuteScriptReply(const MarketModel& model, const MarketSnapshot& snap, const QString& id);

} // namespace marketsim
