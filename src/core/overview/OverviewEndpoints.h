#pragma once
// Addresses of the overall market view's eight feeds, fetched in this order.
// The market indicator, the index list, the sector movement messages and the
// northbound flows are family "Overview" of config.ini [Hosts]; the minute
// scripts, the sector list and the day's movements use the families of the
// chart, the board tables and the movement window. The fixed words:
//
//   key              used in                         default form
//   OverviewToken    ut of the index list and flows  32 lower-case hex digits
//   OverviewStamp    _ of the index list and flows   13 digits
//   AmtWayCallback   cb of the northbound flows      "jQuery" + 20 digits + "_" + 13 digits
//
// Every value that reaches a query is percent-encoded.

#include <QString>

enum class TOverviewFeed {
    MarketIndicator, // "0"
    IndexList,       // "1"
    SHTimeLine,      // "2"
    SZTimeLine,      // "3"
    BKList,          // "4"
    BKYD,            // "5"
    AmtWay,          // "6"
    YDCount,         // "7"
};
constexpr int kOverviewFeedCount = 8;

QString OverviewUrl(TOverviewFeed feed);
// A short name of the feed for messages: "market indicator", "index list", ...
QString OverviewFeedName(TOverviewFeed feed);
