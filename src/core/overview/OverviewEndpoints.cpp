/*
 * Builds the address of each overall-view feed. Four feeds are formed from the "Overview" host
 * base plus a fixed path and query. The other four come from the address builders of the chart,
 * board and movement modules. The configurable words come from HostValue with a built-in default
 * and are percent-encoded before they join a query.
 */
#include "core/overview/OverviewEndpoints.h"

#include "core/boards/BoardEndpoints.h"
#include "core/boards/UnusualEndpoints.h"
#include "core/net/Hosts.h"
#include "core/quote/Endpoints.h"

#include <QUrl>

namespace {
// Every character outside the unreserved set is escaped, so a configured value can't add
// parameters or break the query. For example, "a&b" becomes "a%26b".
QString Word(const char* key, const char* def) {
    return QString::fromLatin1(
        QUrl::toPercentEncoding(HostValue(QLatin1String(key), QLatin1String(def)), QByteArrayLiteral(".")));
}

QString Base() {
    return HostBase(QStringLiteral("Overview"));
}

QString Token() {
    return Word("OverviewToken", "b2884a393a59ad64002292a3e90d46a5");
}

QString Stamp() {
    return Word("OverviewStamp", "1621486364187");
}
} // namespace

QString OverviewUrl(TOverviewFeed feed) {
    switch (feed) {
    case TOverviewFeed::MarketIndicator:
        return Base() + QStringLiteral("/api/market_indicator/latest");
    case TOverviewFeed::IndexList:
        // The token and stamp go into the ut and _ parameters, and the fixed list of secids
        // selects the indexes that are returned.
        return Base() + QStringLiteral("/api/qt/ulist.np/get?fid=f3&pi=0&pz=40&po=1&ut=") + Token() +
               QStringLiteral("&fltt=2&fields=f14,f12,f13,f2,f3,f4,f6,f104,f105,f106&np=1&cb=data"
                              "&secids=0.399006,1.000001,0.399001,100.N225,100.HSI,100.CN00Y&_=") +
               Stamp();
    case TOverviewFeed::SHTimeLine:
        return MinuteScriptUrl(QStringLiteral("sh000001"));
    case TOverviewFeed::SZTimeLine:
        return MinuteScriptUrl(QStringLiteral("sz399001"));
    case TOverviewFeed::BKList:
        return BKListUrl(QStringLiteral("GN"));
    case TOverviewFeed::BKYD:
        return Base() + QStringLiteral("/api/messages/todayDaPanYiDong?headmark=0");
    case TOverviewFeed::AmtWay:
        // The callback name is configurable like the token and stamp, and it is percent-encoded
        // the same way.
        return Base() + QStringLiteral("/api/qt/kamt/get?fields1=f1,f2,f3,f4&fields2=f51,f52,f53,f54&ut=") +
               Token() + QStringLiteral("&cb=") +
               Word("AmtWayCallback", "jQuery18306854362158231156_1621486364188") + QStringLiteral("&_=") +
               Stamp();
    case TOverviewFeed::YDCount:
        return UnusualAllDayUrl();
    }
    // Returns an empty address for any value outside the named feeds.
    return {};
}

QString OverviewFeedName(TOverviewFeed feed) {
    // The names are indexed by the enum's value, so they must stay in the enum's declaration
    // order.
    static const char* const names[kOverviewFeedCount] = {
        "market indicator", "index list",       "Shanghai minutes", "Shenzhen minutes",
        "sector list",      "sector movements", "northbound flows", "movement counts"};
    return QLatin1String(names[int(feed)]);
}
