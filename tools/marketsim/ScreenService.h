#pragma once
// The simulated screening service and the screener's sector page.
//
// GET /Stock/JS.aspx?type=xgq&sty=xgq&token=..&c=<condition>&p=<page>&jn=<name>&ps=<size>
//   var <name>={"Results":["1,600000,浦发银行,<value>,...",...],"AtPage":1,"PageCount":3,
//               "PageSize":40,"AllCount":97}
// The condition is evaluated over the model's A-shares: ranges
// [key(4|low,5|high)] (codes 1 >, 4 >=, 2 <, 5 <=; share counts with the
// unit letter w 万 or y 亿), flags [key], market ranges [gf1]..[gf5]
// (沪A, 深A, 深主板A, 中小板, 创业板), index members [gfzs1]..[gfzs5] and
// sectors [hy(BK0475)]. Every result string carries one value per piece that
// is not an announcement flag, in the condition's order: fractions for
// percentages, shares for share counts, "是" for flags, the name of a range
// or sector. A condition that does not parse, or is empty, matches nothing.
//
// GET /notices/stock/<code>.html  the notices page the result table links to.
// GET /xuangu/  the screener page (GBK) with the industry, concept and region
// sectors in the lists gfzs6_def, gfzs7_def and gfzs8_def.

#include "marketsim/MarketModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace marketsim {

struct ScreenPage {
    QStringList results;
    int atPage = 1;
    int pageCount = 0;
    int pageSize = 0;
    int allCount = 0;
};

// False when the condition does not parse (the page is then empty).
bool RunScreen(const MarketModel& model, const MarketSnapshot& snap, const QString& condition, int page,
               int pageSize, ScreenPage& out);
// The reply text; `name` must already be a safe script name.
QByteArray ScreenReply(const MarketModel& model, const MarketSnapshot& snap, const QString& condition,
                       int page, int pageSize, const QString& name);
QByteArray ScreenerPageGbk(const MarketModel& model);
// GET /notices/stock/<code>.html: the announcements of the last month that
// the announcement flags report; empty for a code that is no A-share.
QByteArray NoticesPage(const MarketModel& model, const QString& code);

} // namespace marketsim
