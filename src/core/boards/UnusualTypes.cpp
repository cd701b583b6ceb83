#include "core/boards/UnusualTypes.h"

#include "core/util/NumberRoutines.h"

#include <QStringList>
#include <cmath>

namespace {
const char kHand[] = "手";
const char kPercent[] = "%";
const char kYuan[] = "元";
} // namespace

const std::vector<TUnusualType>& UnusualTypes() {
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

bool LookupUnusual(int code, const QString& number, TUnusualLookup& out) {
    out = {};
    const TUnusualType* type = nullptr;
    for (const TUnusualType& t : UnusualTypes())
        if (t.Code == code)
            type = &t;
    if (!type)
        return true;
    bool ok = false;
    QString qty;
    if (type->Shares) {
        const qint64 shares = number.trimmed().toLongLong(&ok);
        qty = FormatPrice(0, double(shares) / 100.0);
    } else {
        const double fraction = number.trimmed().toDouble(&ok);
        ok = ok && std::isfinite(fraction);
        qty = FormatPrice(2, fraction * 100.0);
    }
    if (!ok)
        return false;
    out.Name = QString::fromUtf8(type->Name);
    out.Way = QString::number(type->Way);
    out.Qty = qty + QString::fromUtf8(type->Unit);
    return true;
}

QString UnusualTime(const QString& tm) {
    const QString digits = (QLatin1Char('0') + tm).right(6);
    return digits.mid(0, 2) + QLatin1Char(':') + digits.mid(2, 2) + QLatin1Char(':') + digits.mid(4, 2);
}

QString DefaultUnusualFilter() {
    QStringList codes;
    for (const TUnusualType& t : UnusualTypes())
        codes << QString::number(t.Code);
    return codes.join(QLatin1Char(','));
}

QString UnusualRequestTypes(const QString& filter) {
    return filter.endsWith(QLatin1Char(',')) ? filter.chopped(1) : filter;
}

QList<int> UnusualFilterCodes(const QString& filter) {
    QList<int> codes;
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
    for (int code : codes)
        text += QString::number(code) + QLatin1Char(',');
    return text;
}
