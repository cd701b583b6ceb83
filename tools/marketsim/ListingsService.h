#pragma once
// The listings table of new securities, as the public data centre serves it:
//   GET /cfidata.aspx?sortfd=&sortway=&curpage=N&fr=content&ndk=...
// an HTML page (UTF-8) holding <TABLE CLASS='TABLE_DATA'> with a heading row
// and up to 50 bare <TR> rows, newest first: market ("沪市A股", "深市A股"),
// a code linked to "/quote_<code>.html", the name in <nobr>, eight figures
// of the offering, and the listing date as YYYYMMDD ("-" for securities not
// yet listed, which come first). The securities are A-shares the quote
// service knows, listed on dates spread over the two years before today. A
// page past the last holds the heading only.

#include "marketsim/MarketModel.h"

#include <QByteArray>

namespace marketsim {

constexpr int kListingsPageSize = 50;

QByteArray ListingsPage(const MarketModel& model, int page);

} // namespace marketsim
