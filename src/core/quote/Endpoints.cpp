/*
 * Builds the request addresses of the quote and chart feeds. Each one joins a host base from
 * Family, a fixed path and query parts. Every code passed in by a caller goes through Encode, and
 * the fixed query words come from Word, which falls back to the default written at the call. The
 * functions keep no state of their own. Trade-detail and chart addresses lower-case the stock
 * identifier before encoding it, so "SH600000" is sent as "sh600000".
 */
#include "core/quote/Endpoints.h"

#include "core/net/Hosts.h"

#include <QUrl>

namespace {
// Everything outside the unreserved characters and ",:." is percent-encoded, so "i:100.HSI" keeps
// its separators while a space or "&" in a code becomes "%20" or "%26" and cannot open a new query
// parameter; the result is pure ASCII, hence fromLatin1.
QString Encode(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral(",:.")));
}

QString Family(const char* name) {
    return HostBase(QLatin1String(name));
}

QString Word(const char* key, const char* def) {
    return HostValue(QLatin1String(key), QLatin1String(def));
}

// Appended to the index address without Encode; it holds only letters, digits and commas. The
// index decoder reads f2 to f18 from the reply, including f12 and f13 for the identifier.
const char kIndexFields[] =
    "f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f12,f13,f14,f15,f16,f17,f18,f20,f21,f23,f24,f25,f26,"
    "f22,f33,f11,f62,f128,f136,f115,f152,f124,f107";
} // namespace

// Commas survive Encode, so the service still splits the batch into its identifiers.
QString QuoteUrl(const QString& ids) {
    return Family("Quote") + QStringLiteral("/q=") + Encode(ids);
}

QString TradeDetailUrl(const QString& stockId) {
    return Family("TradeDetail") + QStringLiteral("/ifzqgtimg/appstock/app/HsDealinfo/getMingxi?code=") +
           Encode(stockId.toLower()) + QStringLiteral("&_callback=") +
           Encode(Word("DetailCallback", "jsonp55")) + QStringLiteral("&_=") +
           Encode(Word("DetailStamp", "0.0881979896643500"));
}

QString FuturesUrl(const QString& code) {
    return Family("Futures") + QStringLiteral("/em_futures2010numericapplication/index.aspx?type=f&id=") +
           Encode(code);
}

QString HKQuoteUrl(const QString& codes) {
    return Family("HongKong") + QStringLiteral("/EM_Finance2014NumericApplication/JS.aspx?cb=") +
           Encode(Word("HKCallback", "jQuery.jQuery6795682474421303_1658737130673")) +
           QStringLiteral("&type=CT&cmd=") + Encode(codes) +
           QStringLiteral("&sty=FDPHKL2B&st=(Code)&token=") +
           Encode(Word("HKToken", "bade16d089f736264546397f15de0edf")) + QStringLiteral("&_=") +
           Encode(Word("HKStamp", "1624549585378"));
}

// The service reads pz as a page size. The group tags happen to cover their
// groups except "3", which holds nine indexes: asking for three left the rest
// of that group without quotes for ever, so a larger group asks for all of it.
static QString IndexPageSize(const QString& tag, const QString& codes) {
    // A tag that is not a number is sent unchanged as the page size.
    bool numeric = false;
    const int tagSize = tag.toInt(&numeric);
    // Entries are counted as commas plus one: nine codes joined with eight commas give 9, so tag
    // "3" sends pz=9, while tag "21" with five codes still sends "21".
    const int codeCount = int(codes.count(QLatin1Char(',')) + 1);
    return numeric && codeCount > tagSize ? QString::number(codeCount) : tag;
}

QString IndexListUrl(const QString& tag, const QString& codes) {
    return Family("List") + QStringLiteral("/api/qt/clist/get?cb=") +
           Encode(Word("IndexCallback", "jQuery2899556628871550720823_1688553109424")) +
           QStringLiteral("&pn=1&pz=") + Encode(IndexPageSize(tag, codes)) +
           QStringLiteral("&po=1&np=1&ut=") + Encode(Word("IndexToken", "7493b04450054d03920d2b89cd2f5d40")) +
           QStringLiteral("&fltt=2&invt=2&fs=") + Encode(codes) + QStringLiteral("&fields=") +
           QLatin1String(kIndexFields) + QStringLiteral("&_=") + Encode(Word("IndexStamp", "1631664939840"));
}

QString MinuteQueryUrl(const QString& stockId) {
    return Family("Chart") + QStringLiteral("/appstock/app/minute/query?_var=TimeData&code=") +
           Encode(stockId.toLower()) + QStringLiteral("&r=") +
           Encode(Word("ChartStamp", "0.5316203944374131"));
}

QString FiveDayQueryUrl(const QString& stockId) {
    return Family("Chart") + QStringLiteral("/appstock/app/day/query?_var=fdays_data&code=") +
           Encode(stockId.toLower()) + QStringLiteral("&r=") +
           Encode(Word("ChartStamp", "0.5316203944374131"));
}

// The stamp is appended as a bare query part with no key in front of it.
QString MinuteScriptUrl(const QString& stockId) {
    return Family("MinuteScript") + QStringLiteral("/flashdata/hushen/minute/") + Encode(stockId.toLower()) +
           QStringLiteral(".js?maxage=110&") + Encode(Word("MinuteScriptStamp", "0.8263952637201764"));
}

QString KLineUrl(const QString& stockId, const QString& period, const QString& start, const QString& end,
                 const QString& fq) {
    // With fq "qfq" the param reads "sh600000,day,<start>,<end>,900,qfq"; with "nofq" it ends in
    // "900," and nothing follows.
    const QString sentFq = fq == QLatin1String("nofq") ? QString() : fq;
    return Family("Chart") + QStringLiteral("/appstock/app/fqkline/get?_var=kline_dayqfq&param=") +
           Encode(stockId.toLower()) + QLatin1Char(',') + Encode(period) + QLatin1Char(',') + Encode(start) +
           QLatin1Char(',') + Encode(end) + QStringLiteral(",900,") + Encode(sentFq) + QStringLiteral("&r=") +
           Encode(Word("KLineStamp", "0.94719432836249471"));
}
