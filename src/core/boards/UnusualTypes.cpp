/*
 * Holds the table of movement types and turns a feed entry's type code and number into a name, a
 * direction and a quantity text. It also formats the entry's time and converts between the stored
 * filter text, the request's type list and lists of codes. TypeTextsOf keeps QString copies of the
 * table's texts, made once, with pointers into the table. Both LookupUnusual overloads rely on it
 * before choosing between the share and fraction formats.
 */
#include "core/boards/UnusualTypes.h"

#include "core/util/NumberRoutines.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const char kHand[] = "手";
const char kPercent[] = "%";
const char kYuan[] = "元";
} // namespace

const std::vector<TUnusualType>& UnusualTypes() {
    // A function-local static, built once on first use under the language's thread-safe
    // initialisation. Its order is the order of the default filter.
    static const std::vector<TUnusualType> types{
        {8201, "火箭发射", 1, false, kPercent},     {8202, "快速反弹", 1, false, kPercent},
        {8193, "大笔买入", 1, true, kHand},         {4, "封涨停板", 1, false, kYuan},
        {32, "打开跌停板", 1, false, kYuan},        {64, "有大买盘", 1, true, kHand},
        {8207, "竞价上涨", 1, false, kPercent},     {8209, "高开5日线", 1, false, kPercent},
        {8211, "向上缺口", 1, false, kPercent},     {8213, "60日新高", 1, false, kYuan},
        {8215, "60日大幅上涨", 1, false, kPercent}, {8204, "加速下跌", -1, false, kPercent},
        {8203, "高台跳水", -1, false, kPercent},    {8194, "大笔卖出", -1, true, kHand},
        {8, "封跌停板", -1, false, kYuan},          {16, "打开涨停板", -1, false, kYuan},
        {128, "有大卖盘", -1, true, kHand},         {8208, "竞价下跌", -1, false, kPercent},
        {8210, "低开5日线", -1, false, kPercent},   {8212, "向下缺口", -1, false, kPercent},
        {8214, "60日新低", -1, false, kYuan},       {8216, "60日大幅下跌", -1, false, kPercent},
    };
    return types;
}

namespace {
// A type's texts as QStrings, made once: a day's reply has thousands of
// movements of a few types.
struct TTypeTexts {
    const TUnusualType* Type;
    QString Name, Way, Unit;
};

const TTypeTexts* TypeTextsOf(int code) {
    // The pointers refer to elements of a static vector that never changes, so they stay valid for
    // the whole run.
    static const std::vector<TTypeTexts> texts = [] {
        std::vector<TTypeTexts> all;
        for (const TUnusualType& t : UnusualTypes())
            all.push_back({&t, QString::fromUtf8(t.Name), QString::number(t.Way), QString::fromUtf8(t.Unit)});
        return all;
    }();
    // A linear search over the table's entries; the first entry with the code wins.
    for (const TTypeTexts& t : texts)
        if (t.Type->Code == code)
            return &t;
    return nullptr;
}

void Fill(const TTypeTexts& type, const QString& qty, TUnusualLookup& out) {
    out.Name = type.Name;
    out.Way = type.Way;
    out.Qty = qty + type.Unit;
}

// A movement whose number cannot be read still names its type and direction.
bool FillUnread(const TTypeTexts& type, TUnusualLookup& out) {
    out.Name = type.Name;
    out.Way = type.Way;
    return false;
}

QStringView FirstItem(const QString& number) {
    const qsizetype comma = number.indexOf(QLatin1Char(','));
    // For "1.25,10.50,3" this gives "1.25". Text without a comma is used whole, and surrounding
    // blanks are trimmed either way.
    return (comma < 0 ? QStringView(number) : QStringView(number).first(comma)).trimmed();
}

QString SharesQty(qint64 shares) {
    // The count is divided by 100 before formatting. For example, 25000 shares give 250.
    return FormatPrice(0, double(shares) / 100.0);
}

QString FractionQty(double fraction) {
    // Multiplied by 100, so 0.0523 gives 5.23 before formatting.
    return FormatPrice(2, fraction * 100.0);
}
} // namespace

bool LookupUnusual(int code, const QString& number, TUnusualLookup& out) {
    // The output is reset so nothing from an earlier lookup survives. A code outside the table
    // returns true with all three texts empty.
    out = {};
    const TTypeTexts* type = TypeTextsOf(code);
    if (!type)
        return true;
    const QStringView first = FirstItem(number);
    bool ok = false;
    QString qty;
    if (type->Type->Shares) {
        // "1.5" fails here, so it is reported as unread. The quantity made from the failed read is
        // discarded.
        const qint64 shares = first.toLongLong(&ok);
        qty = SharesQty(shares);
    } else {
        const double fraction = first.toDouble(&ok);
        ok = ok && std::isfinite(fraction);
        qty = FractionQty(fraction);
    }
    if (!ok)
        return FillUnread(*type, out);
    Fill(*type, qty, out);
    return true;
}

// The text of a number the feed sent as a number is its shortest decimal,
// which reads back as the same double; so a share count is readable exactly
// when the double is a whole number in 64-bit range, and a fraction always.
bool LookupUnusual(int code, double number, TUnusualLookup& out) {
    out = {};
    const TTypeTexts* type = TypeTextsOf(code);
    if (!type)
        return true;
    QString qty;
    if (type->Type->Shares) {
        // The upper bound 2^63 is exclusive because it does not fit in a qint64, while -2^63 does.
        // NaN fails the equality with trunc, and infinity fails the range test.
        const bool whole = number == std::trunc(number) && number >= -9223372036854775808.0 &&
                           number < 9223372036854775808.0;
        if (!whole)
            return FillUnread(*type, out);
        qty = SharesQty(qint64(number));
    } else {
        if (!std::isfinite(number))
            return FillUnread(*type, out);
        qty = FractionQty(number);
    }
    Fill(*type, qty, out);
    return true;
}

QString UnusualTime(const QString& tm) {
    // The last six characters of "0" + tm, cut into pairs as mid() would.
    char16_t digits[6];
    // For "93512", keep is 6 and the digits are "093512", which gives "09:35:12". A longer tm
    // keeps its last six characters. A short one gives fewer groups: "512" has keep 4 and gives
    // "05:12:", and an empty tm gives "0::".
    const qsizetype keep = std::min<qsizetype>(6, tm.size() + 1);
    for (qsizetype k = 0; k < keep; ++k) {
        const qsizetype from = tm.size() - keep + k; // -1 is the leading "0"
        digits[k] = from < 0 ? u'0' : tm[from].unicode();
    }
    const QStringView all(digits, keep);
    QString out;
    out.reserve(8);
    for (qsizetype pos = 0; pos < 6; pos += 2) {
        if (pos > 0)
            out += QLatin1Char(':');
        if (pos < keep)
            out += all.sliced(pos, std::min<qsizetype>(2, keep - pos));
    }
    return out;
}

QString DefaultUnusualFilter() {
    QStringList codes;
    for (const TUnusualType& t : UnusualTypes())
        codes << QString::number(t.Code);
    return codes.join(QLatin1Char(','));
}

QString UnusualRequestTypes(const QString& filter) {
    // Only one comma is removed: "4,8,," becomes "4,8,".
    return filter.endsWith(QLatin1Char(',')) ? filter.chopped(1) : filter;
}

QList<int> UnusualFilterCodes(const QString& filter) {
    QList<int> codes;
    // Empty items, such as the one after a trailing comma, are skipped. Items are trimmed, so " 32
    // " gives 32. Text that is not a number is skipped, and duplicate codes are kept.
    for (const QString& item : filter.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = item.trimmed().toInt(&ok);
        if (ok)
            codes << code;
    }
    return codes;
}

QString UnusualFilterText(const QList<int>& codes) {
    QString text;
    // For example, {4, 8} gives "4,8,", and an empty list gives an empty text.
    for (int code : codes)
        text += QString::number(code) + QLatin1Char(',');
    return text;
}
