/*
 * Builds the fixed-layout lines of the search list and reads the id back out of them. Every line
 * goes through PadCut, so its first kSearchLineTextWidth characters are display text and the
 * upper-cased id follows, where StockIDOfLine finds it by position.
 */
#include "core/search/SearchLines.h"

#include "core/pools/PoolStockList.h"
#include "core/search/LocalStockTable.h"
#include "core/util/TextRoutines.h"

namespace {

constexpr int kCodeWidth = 10;
constexpr int kNameWidth = 10;
const QString kPoolGap = QStringLiteral("   ");

// Label, space and a code padded to 10 take 13 characters before the pool mark: 上海 with 600030
// gives "上海 600030    ". The gap and the name follow, all padded or cut to 50 before the id is
// appended.
QString ResultLine(const QString& label, const QString& code, const QString& nameText, const QString& id) {
    const QString text = label + u' ' + PadCut(AsciiUpper(code), kCodeWidth) + PoolStocks().IsExist(code) +
                         kPoolGap + nameText;
    return PadCut(text, kSearchLineTextWidth) + AsciiUpper(id);
}

} // namespace

QString PadCut(const QString& s, int n) {
    if (s.size() >= n)
        return s.left(n);
    return s + QString(n - s.size(), u' ');
}

QString MarketLabel(const QString& market) {
    const QString m = AsciiUpper(market);
    if (m == u"SH")
        return QStringLiteral("上海");
    if (m == u"SZ")
        return QStringLiteral("深圳");
    if (m == u"HK")
        return QStringLiteral("香港");
    return {};
}

QString OnlineResultLine(const QString& market, const QString& code, const QString& name) {
    const QString label = MarketLabel(market);
    if (label.isEmpty())
        return {};
    return ResultLine(label, code, PadCut(AsciiUpper(name), kNameWidth), market + code);
}

QString LocalResultLine(const TLocalStock& rec) {
    const QString label = MarketLabel(rec.Tag);
    if (label.isEmpty())
        return {};
    return ResultLine(label, rec.StockCode, rec.StockName, rec.StockID);
}

bool IsFuturesContractText(const QString& text) {
    return text.size() == 6 && AsciiUpper(text).startsWith(u'I');
}

// Both columns show the same upper-cased text. The id is the text with a 1 appended, upper-cased.
QString FuturesContractLine(const QString& text) {
    const QString upper = AsciiUpper(text);
    return PadCut(PadCut(upper, kCodeWidth) + PadCut(upper, kCodeWidth), kSearchLineTextWidth) +
           AsciiUpper(text + u'1');
}

// A line of 50 characters or fewer yields an empty id.
QString StockIDOfLine(const QString& line) {
    return TrimText(line.mid(kSearchLineTextWidth));
}
