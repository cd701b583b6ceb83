/*
 * Builds the request URLs behind the stock survey and related lists. SurveyTargetOf normalizes a
 * stock id into a market and code, and the survey URLs read these through TSurveyTarget. Each URL
 * joins a host base from HostBase, a fixed path and query, and values looked up with HostValue
 * under a key with a built-in default. All variable parts go through Encoded.
 */
#include "core/info/StockSurveyEndpoints.h"

#include "core/net/Hosts.h"
#include "core/util/MarketCodes.h"

#include <QUrl>

namespace {
QString Encoded(const QString& value) {
    // Percent-encodes everything except unreserved characters and ",", ":" and ".", which stay
    // literal.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",:.")));
}

// The key and its default are both handed to HostValue, and the result is encoded like any other
// query value.
QString Word(const char* key, const char* def) {
    return Encoded(HostValue(QLatin1String(key), QLatin1String(def)));
}

QString Host(const char* family) {
    return HostBase(QLatin1String(family));
}

QString SListQueryTail(const QString& secid) {
    return QStringLiteral("&secid=") + Encoded(secid) + QStringLiteral("&cb=") +
           Word("SListCallback", "jQuery1123048214329765538617_1608700537313") + QStringLiteral("&_=") +
           Word("SListStamp", "1608700537314");
}

// "SH" gives "1." and any other prefix "0.", followed by the first six code characters: "SH" with
// "600000" gives "1.600000".
QString SListSecID(const QString& prefix, const QString& code) {
    return (prefix == QLatin1String("SH") ? QStringLiteral("1.") : QStringLiteral("0.")) + code.left(6);
}
} // namespace

TSurveyTarget SurveyTargetOf(const QString& stockId) {
    // " sh600000 " becomes "SH600000". Only SH or SZ get a market through MarketToSuffix; any
    // other prefix leaves Market empty.
    const QString id = stockId.trimmed().toUpper();
    const QString market = id.left(2);
    TSurveyTarget t;
    t.Market =
        (market == QLatin1String("SH") || market == QLatin1String("SZ")) ? MarketToSuffix(market) : QString();
    // Up to ten characters after the two-letter prefix, trimmed.
    t.Code = id.mid(2, 10).trimmed();
    return t;
}

QString SurveySummaryUrl(const TSurveyTarget& t) {
    return Host("Survey") + QStringLiteral("/api/stock_spotlight?symbol=") + Encoded(t.SymbolID());
}

QString SurveyLabelsUrl(const TSurveyTarget& t) {
    return Host("Survey") + QStringLiteral("/api/stock_label/labels?symbols=") + Encoded(t.SymbolID());
}

QString SurveyBKListUrl(const TSurveyTarget& t) {
    // A market of "SS" gives "1.", any other market "0.", followed by the first six characters of
    // SymbolID.
    const QString secid = (t.Market == QLatin1String("SS") ? QStringLiteral("1.") : QStringLiteral("0.")) +
                          t.SymbolID().left(6);
    return Host("List") + QStringLiteral("/api/qt/slist/get?ut=") +
           Word("SListToken", "fa5fd1943c7b386f172d6893dbfba10b") +
           QStringLiteral("&spt=3&pi=0&pz=15&po=1&fields=f14,f3,f128,f12,f13,f100,f102,f103") +
           SListQueryTail(secid);
}

QString SurveyBasicUrl(const TSurveyTarget& t) {
    // The digit follows the code in cmd, and a market other than SS or SZ appends none.
    QString digit;
    if (t.Market == QLatin1String("SS"))
        digit = QStringLiteral("1");
    else if (t.Market == QLatin1String("SZ"))
        digit = QStringLiteral("2");
    return Host("Boards") +
           QStringLiteral(
               "/EM_Finance2014NumericApplication/JS.aspx?type=CT&sty=FDCCD&st=z&js=((x))&token=") +
           Word("SurveyToken", "4f1862fc3b5e77c150a2b985b12db0fd") + QStringLiteral("&cb=") +
           Word("SurveyCallback", "jQuery112308270932604232636_1608700537311") + QStringLiteral("&cmd=") +
           Encoded(t.Code + digit) + QStringLiteral("&_=") + Word("SurveyStamp", "1608700537312");
}

QString SurveyEventsUrl(const TSurveyTarget& t) {
    const QString id = t.SymbolID();
    const QString market =
        id.right(2).toUpper() == QLatin1String("SS") ? QStringLiteral("01") : QStringLiteral("02");
    return Host("Events") + QStringLiteral("/api/CaoPanBiDu/GetCaoPanBiDuPart1Get?fc=") +
           Encoded(id.left(6) + market) + QStringLiteral("&color=w");
}

QString SurveyIncomeUrl(const TSurveyTarget& t, int timeType) {
    const QString prefix = t.Market == QLatin1String("SS") ? QStringLiteral("sh") : QStringLiteral("sz");
    return Host("Finance") + QStringLiteral("/NewFinanceAnalysis/MainTargetAjax?type=") +
           QString::number(qBound(0, timeType, 2)) + QStringLiteral("&code=") + Encoded(prefix + t.Code);
}

QString LXOwnerBKUrl(const QString& stockId) {
    // stockId is read as a two-letter prefix followed by a six-character code.
    const QString secid = SListSecID(stockId.left(2).toUpper(), stockId.mid(2, 6));
    return Host("List") + QStringLiteral("/api/qt/slist/get?ut=") +
           Word("SListToken", "fa5fd1943c7b386f172d6893dbfba10b") +
           QStringLiteral("&spt=3&pi=0&pz=15&po=1&fields=f14,f3,f128,f12,f13,f100,f102,f103") +
           SListQueryTail(secid) +
           // The query always ended in two blanks; libcurl refuses raw blanks.
           QStringLiteral("%20%20");
}

QString LXRelatedUrl(const QString& stockId) {
    const QString market =
        stockId.left(2).toUpper() == QLatin1String("SZ") ? QStringLiteral("0") : QStringLiteral("1");
    const QString secid = market + QLatin1Char('.') + stockId.mid(2, 6);
    return Host("List") +
           QStringLiteral("/api/qt/slist/"
                          "get?pi=0&pz=10&po=1&spt=4&invt=2&fields=f12,f13,f14,f2,f3,f4,f6,f5,f11,f10&ut=") +
           Word("SListToken", "fa5fd1943c7b386f172d6893dbfba10b") + QStringLiteral("&secid=") +
           Encoded(secid) + QStringLiteral("&fid=f3&cb=") +
           Word("SListCallback", "jQuery1123048214329765538617_1608700537313") + QStringLiteral("&_=") +
           Word("SListStamp", "1608700537314");
}
