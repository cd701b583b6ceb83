/*
 * Converts stock identifiers between the quote services' forms, sorts identifiers into markets by
 * their prefix, and checks that each one has its market's shape. The conversions check nothing:
 * they slice by fixed positions, so a short or odd code gives a shorter result, and an unknown
 * market part gives an empty prefix or digit.
 */
#include "core/util/MarketCodes.h"

#include <QStringView>
#include <algorithm>

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiAlnum(QChar c) {
    return IsAsciiDigit(c) || IsAsciiLetter(c);
}

bool AllOf(QStringView s, bool (*pred)(QChar)) {
    return std::all_of(s.begin(), s.end(), pred);
}

bool IsDigits(QStringView s, qsizetype minLen, qsizetype maxLen) {
    return s.size() >= minLen && s.size() <= maxLen && AllOf(s, IsAsciiDigit);
}

// Only the first two characters of prefix are compared, case-insensitively; an id shorter than two
// characters never matches.
bool PrefixIs(QStringView id, const char* prefix) {
    return id.size() >= 2 && id.first(2).compare(QLatin1String(prefix, 2), Qt::CaseInsensitive) == 0;
}

bool IsIndexCodeChar(QChar c) {
    return IsAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'-';
}

// "21_i:100.HSI": group tag, "_i:", market number, ".", code.
bool IsWellFormedOutsideIndex(QStringView id) {
    // Traced on "21_i:100.HSI": the part before '_' is "21", then "i:", then market "100", and the
    // code "HSI" after the first dot.
    const qsizetype underscore = id.indexOf(u'_');
    if (underscore < 0 || !IsDigits(id.first(underscore), 1, 6))
        return false;
    const QStringView rest = id.sliced(underscore + 1);
    if (!rest.startsWith(u"i:", Qt::CaseInsensitive))
        return false;
    const QStringView marketCode = rest.sliced(2);
    const qsizetype dot = marketCode.indexOf(u'.');
    if (dot < 0 || !IsDigits(marketCode.first(dot), 1, 6))
        return false;
    const QStringView code = marketCode.sliced(dot + 1);
    // The code part may itself contain dots, so ".." is ruled out over the whole identifier.
    return !code.isEmpty() && code.size() <= 20 && AllOf(code, IsIndexCodeChar) && !id.contains(u"..");
}

} // namespace

QString SuffixCodeToStockID(const QString& code) {
    // "600000.SS" gives "SS", which becomes "sh600000"; any other suffix is kept as written, in
    // its own case.
    QString market = code.mid(7, 2);
    if (market.compare(u"SS", Qt::CaseInsensitive) == 0)
        market = QStringLiteral("sh");
    else if (market.compare(u"SZ", Qt::CaseInsensitive) == 0)
        market = QStringLiteral("sz");
    return market + code.left(6);
}

QString DigitCodeToStockID(const QString& code) {
    // The last character is the market digit, so "6000001" becomes "sh600000"; an unknown digit
    // leaves only the six digits.
    return DigitToMarket(code.right(1)) + code.left(6);
}

QString StockIDToDigitCode(const QString& stockId) {
    // "sh600000" becomes "600000" plus "1"; an unknown prefix adds no digit.
    return stockId.mid(2, 6) + MarketToDigit(stockId.left(2));
}

QString MarketToDigit(const QString& market) {
    if (market.compare(u"SH", Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (market.compare(u"SZ", Qt::CaseInsensitive) == 0)
        return QStringLiteral("2");
    return QString();
}

QString DigitToMarket(const QString& digit) {
    if (digit == u"1")
        return QStringLiteral("sh");
    if (digit == u"2")
        return QStringLiteral("sz");
    return QString();
}

QString MarketToSuffix(const QString& market) {
    if (market.compare(u"SH", Qt::CaseInsensitive) == 0)
        return QStringLiteral("SS");
    if (market.compare(u"SZ", Qt::CaseInsensitive) == 0)
        return QStringLiteral("SZ");
    return QString();
}

QString MarketNoToPrefix(const QString& number) {
    if (number == u"0")
        return QStringLiteral("sz");
    if (number == u"1")
        return QStringLiteral("sh");
    return QString();
}

StockMarket MarketOf(const QString& stockId) {
    // The order matters: anything starting with 'I' is futures before the other prefixes are
    // looked at, and anything that is not HK, SH or SZ counts as an outside index.
    if (stockId.startsWith(u'I', Qt::CaseInsensitive))
        return StockMarket::Futures;
    if (PrefixIs(stockId, "HK"))
        return StockMarket::HongKong;
    if (!PrefixIs(stockId, "SH") && !PrefixIs(stockId, "SZ"))
        return StockMarket::OutsideIndex;
    return StockMarket::AShare;
}

// Identifiers name cache files and enter URLs, so only the characters of
// their market's form get through: no separators, dots, spaces or URL syntax.
bool IsWellFormedStockID(const QString& stockId) {
    const QStringView id = stockId;
    switch (MarketOf(stockId)) {
    case StockMarket::Futures:
        return id.size() >= 2 && id.size() <= 8 && AllOf(id, IsAsciiAlnum);
    case StockMarket::HongKong:
        // MarketOf already saw a two-character prefix here, so sliced(2) stays within the text.
        return IsDigits(id.sliced(2), 1, 5);
    case StockMarket::OutsideIndex:
        return IsWellFormedOutsideIndex(id);
    case StockMarket::AShare:
        return IsDigits(id.sliced(2), 6, 6);
    }
    // Reached only for a value outside the four enumerators.
    return false;
}
