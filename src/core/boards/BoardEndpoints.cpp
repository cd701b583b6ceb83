/*
 * Builds the request addresses of the sector list, a sector's members and the A-share ranking.
 * Each address starts from a base looked up by name in the host settings. It embeds
 * host-configurable words, each with a built-in fallback, and percent-encodes every value as it
 * goes in.
 */
#include "core/boards/BoardEndpoints.h"

#include "core/net/Hosts.h"

#include <QUrl>

namespace {
QString Encoded(const QString& value) {
    // Commas, colons and dots stay literal; every other reserved character becomes %XX, so a blank
    // turns into %20.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",:.")));
}

// Looks the key up in the host values, falls back to def, and percent-encodes the result.
QString Word(const char* key, const char* def) {
    return Encoded(HostValue(QLatin1String(key), QLatin1String(def)));
}

// The market filter and field list are appended unencoded, so their commas, colons and plus signs
// reach the service as written.
const char kAListMarkets[] = "m:0+t:6,m:0+t:13,m:0+t:80,m:1+t:2,m:1+t:23";
const char kAListFields[] =
    "f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f12,f13,f14,f15,f16,f17,f18,f20,f21,f23,f24,f25,f22,"
    "f11,f62,f128,f136,f115,f152";
} // namespace

QString BKListUrl(const QString& kind) {
    return HostBase(QStringLiteral("Boards")) +
           QStringLiteral("/EM_Finance2014NumericApplication/JS.aspx?type=CT&cmd=C._BK") + Encoded(kind) +
           QStringLiteral("&sty=FPGBKI&st=c&sr=-1&p=1&ps=5000&cb=&js=var%20BKCache=[(x)]&token=") +
           Word("BKToken", "4f1862fc3b5e77c150a2b985b12db0fd");
}

QString BKStocksUrl(const QString& bkCode) {
    // The stamp was always sent with a trailing blank; libcurl refuses a raw
    // blank in an address, so it goes percent-encoded like the rest.
    const QString stamp = HostValue(QStringLiteral("BKStockStamp"), QStringLiteral("1608627913126"));
    // The sector code is trimmed before it is encoded, and the stamp gets a blank appended that
    // goes out as %20.
    return HostBase(QStringLiteral("List")) + QStringLiteral("/api/qt/clist/get?cb=") +
           Word("BKStockCallback", "jQuery112304824417925658613_1608627913125") +
           QStringLiteral("&pn=1&pz=1000&po=1&np=1&ut=") + Word("BKStockWord", "bqtwxn") +
           QStringLiteral("&fltt=2&invt=2&fid=f3&fs=b:") + Encoded(bkCode.trimmed()) +
           QStringLiteral("+f:!50&fields=F2,F13,F12,F14,F18,F3,F8&_=") + Encoded(stamp + QLatin1Char(' '));
}

QString AListUrl(int page, int pageSize, const QString& sortField, const QString& sortRule) {
    // Only a sortRule of exactly "-1" gives po=0; any other value, the empty string included,
    // gives po=1.
    const QString order = sortRule == QLatin1String("-1") ? QStringLiteral("0") : QStringLiteral("1");
    // page and pageSize go in as plain decimals without any bounds check.
    return HostBase(QStringLiteral("List")) + QStringLiteral("/api/qt/clist/get?cb=") +
           Word("AListCallback", "jQuery112407375845698232034_1649125401316") + QStringLiteral("&pn=") +
           QString::number(page) + QStringLiteral("&pz=") + QString::number(pageSize) +
           QStringLiteral("&po=") + order + QStringLiteral("&np=1&ut=") +
           Word("AListToken", "bd1d9ddb04089700cf9c27f6f7426281") + QStringLiteral("&fltt=2&invt=2&fid=") +
           Encoded(sortField) + QStringLiteral("&fs=") + QLatin1String(kAListMarkets) +
           QStringLiteral("&fields=") + QLatin1String(kAListFields) + QStringLiteral("&_=") +
           Word("AListStamp", "1649125401317");
}
