#pragma once
// The sector feeds of the simulated market, derived from its own prices.
//
// Sector list, on the numeric service's path JS.aspx with sty=FPGBKI and
// cmd=C._BK<kind> (kind HY, GN or DY); sr=1 gives the weakest first,
// otherwise the strongest:
//   var BKCache=["2,BK0475,银行,0.52,<total value>,<turnover %>,<up>|<flat>|<down>|<suspended>,
//                <lead code>,<lead market 1/0>,<lead name>,<lead price>,<lead change %>",...]
// The sector's change is the mean change of its trading members; the lead is
// the member with the largest change.
//
// Sector members and the A-share market segments are rows of the list
// service (ListService.h): fs=b:<sector code> and fs=m:<market>+t:<board>,
// with m:1 Shanghai (t:2 main board, t:23 STAR) and m:0 Shenzhen (t:6 main
// board, t:13 SME board, t:80 ChiNext).

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace marketsim {

QByteArray BKCacheReply(const MarketModel& model, const MarketSnapshot& snap, const QString& cmd,
                        const QString& sr);

// Members of one of the sector list's sectors; empty for any other code.
std::vector<const SimSecurity*> BoardMembers(const MarketModel& model, const QString& bkCode);

// The A-shares of one list-service term "m:<market>+t:<board>" (the "+" may
// arrive as a blank); empty when the term names no segment.
std::vector<const SimSecurity*> MarketSegmentMembers(const MarketModel& model, const QString& term);

} // namespace marketsim
