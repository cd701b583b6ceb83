/*
 * Builds the two movement-feed addresses from one query template. They differ in the type list,
 * the callback and the page size, and both always ask for page index 0.
 */
#include "core/boards/UnusualEndpoints.h"

#include "core/boards/UnusualTypes.h"
#include "core/net/Hosts.h"

#include <QUrl>

namespace {
// The second argument exempts the comma from encoding, so a type list such as "a,b" keeps its
// commas while other reserved characters are escaped.
QString Encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",")));
}

QString Word(const char* key, const char* def) {
    return Encoded(HostValue(QLatin1String(key), QLatin1String(def)));
}

// callback goes in as given: the live one is a fixed literal, and the all-day one arrives already
// encoded through Word.
QString ChangesUrl(const QString& types, const QString& callback, int pageSize) {
    return HostBase(QStringLiteral("Changes")) + QStringLiteral("/getAllStockChanges?type=") +
           Encoded(types) + QStringLiteral("&cb=") + callback + QStringLiteral("&pageindex=0&pagesize=") +
           QString::number(pageSize) + QStringLiteral("&ut=") +
           Word("ChangesToken", "7eea3edcaed734bea9cbfc24409ed989") + QStringLiteral("&dpt=wzchanges&_=") +
           Word("ChangesStamp", "1608800266380");
}
} // namespace

// 64 rows of page 0, so only the latest movements of the filtered types.
QString UnusualUrl(const QString& filter) {
    return ChangesUrl(UnusualRequestTypes(filter), QStringLiteral("YDData"), 64);
}

// A page size of 99999 lets one request carry the whole day's movements.
QString UnusualAllDayUrl() {
    return ChangesUrl(DefaultUnusualFilter(),
                      Word("ChangesCallback", "jQuery112309937227188113224_1608800266379"), 99999);
}
