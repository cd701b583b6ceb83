#include "core/boards/BoardReplies.h"

#include "core/AppGlobals.h"
#include "core/boards/ListRecords.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/JsonReader.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

QString FieldAt(const QStringList& fields, int i) {
    return i < fields.size() ? fields[i].trimmed() : QString();
}

std::unique_ptr<TBKRec> BKRecOf(const QString& piece, int sn) {
    const QStringList fields = piece.split(QLatin1Char(','));
    auto rec = std::make_unique<TBKRec>();
    rec->SN = sn;
    rec->BKCode = FieldAt(fields, 1);
    rec->BKName = FieldAt(fields, 2);
    rec->BKUpDown = FieldAt(fields, 3) + QLatin1Char('%');
    rec->StockID = FieldAt(fields, 7);
    rec->StockName = FieldAt(fields, 9);
    rec->StockUpDown = FieldAt(fields, 11) + QLatin1Char('%');
    rec->id = rec->BKCode;
    return rec;
}

// The script assigns the array; without "BKCACHE=[ ... ]" the text is no reply.
bool LooksLikeBKCache(const QString& upper) {
    const qsizetype name = upper.indexOf(QLatin1String("BKCACHE"));
    const qsizetype open = name < 0 ? -1 : upper.indexOf(QLatin1Char('['), name);
    return open >= 0 && upper.indexOf(QLatin1Char(']'), open) > open;
}

// The JSON inside the script callback, upper-cased as the services' readers
// always took it; a null document when the reply is not one.
QJsonDocument CallbackJson(const QString& reply) {
    return ParseUpperCasedJsonReply(CallbackContent(reply));
}

QString Prefixed(const QJsonValue& market, const QString& code, bool otherIsSz) {
    if (JsonTextIsNumber(market, 1))
        return QStringLiteral("sh") + code;
    if (otherIsSz || JsonTextIsNumber(market, 0))
        return QStringLiteral("sz") + code;
    return code;
}

QString TextOf(const QJsonObject& item, const char* key) {
    return JsonText(JsonMember(item, QLatin1StringView(key)));
}

// FormatPrice(2, x) and "%". A number with two decimals at most needs no
// rounding, and under 1000 no separators: its shortest text padded with
// zeros is the same text, without FormatPrice's two general conversions.
QString PercentOf(double x) {
    QString text;
    if (std::fabs(x) < 1000 && FewDecimalsText(x, text, 2, u"%"))
        return text;
    return FormatPrice(2, x) + QLatin1Char('%');
}

// Two decimals with thousands separators and "%"; a suspended member's "-"
// (or any other non-number) is shown as it came rather than as 0.00%.
QString PercentText(const QJsonValue& value) {
    if (value.isDouble())
        return PercentOf(value.toDouble());
    const QString raw = JsonText(value);
    const double x = StrToFloatDef(raw, std::numeric_limits<double>::quiet_NaN());
    return std::isnan(x) ? raw : PercentOf(x);
}

// With fltt=2 the service sends the amount in yuan; the column counts in
// units of 10,000 yuan. A suspended row's "-" is shown as it came.
QString TenThousandsText(const QJsonValue& value) {
    if (value.isDouble())
        return JsonText(QJsonValue(value.toDouble() / 10000.0));
    const QString raw = JsonText(value);
    bool ok = false;
    const double yuan = raw.trimmed().toDouble(&ok);
    return ok && std::isfinite(yuan) ? JsonText(QJsonValue(yuan / 10000.0)) : raw;
}

QString PoolTagOf(bool usePool, const QString& code) {
    return usePool ? PoolStocks().IsExist(code) : QString();
}

std::unique_ptr<TBKStock> BKStockOf(const QJsonObject& item, bool usePool, int sn) {
    auto rec = std::make_unique<TBKStock>();
    rec->SN = sn;
    rec->StockCode = TextOf(item, "F12");
    rec->StockID = Prefixed(JsonMember(item, QLatin1StringView("F13")), rec->StockCode, true);
    rec->id = rec->StockID;
    rec->StockName = TextOf(item, "F14");
    rec->PoolTag = PoolTagOf(usePool, rec->StockCode);
    rec->YesterdayLastPrice = TextOf(item, "F18");
    rec->CurPrice = TextOf(item, "F2");
    rec->UpDown = PercentText(JsonMember(item, QLatin1StringView("F3")));
    rec->Turnover = PercentText(JsonMember(item, QLatin1StringView("F8")));
    return rec;
}

std::unique_ptr<TPHRec> PHRecOf(const QJsonObject& item, bool usePool, int sn) {
    auto rec = std::make_unique<TPHRec>();
    auto text = [&item](const char* key) { return TextOf(item, key); };
    rec->SN = sn;
    rec->StockCode = text("F12");
    rec->StockID = Prefixed(JsonMember(item, QLatin1StringView("F13")), rec->StockCode, false);
    rec->id = rec->StockID;
    rec->StockName = text("F14");
    rec->PoolTag = PoolTagOf(usePool, rec->StockCode);
    rec->CurrentPrice = text("F2");
    rec->UpDownAmt = text("F4");
    rec->UpDown = text("F3");
    rec->ZF = text("F7");
    rec->DealQty = text("F5");
    rec->DealAmt = TenThousandsText(JsonMember(item, QLatin1StringView("F6")));
    rec->YesterdayLastPrice = text("F18");
    rec->TodayStartPrice = text("F17");
    rec->TopPrice = text("F15");
    rec->LowPrice = text("F16");
    rec->LB = text("F10");
    rec->chg = text("F8");
    return rec;
}

} // namespace

bool ParseBKCache(const QString& reply, TDataLst& into) {
    const QString upper = AsciiUpper(reply);
    if (!LooksLikeBKCache(upper))
        return false;
    into.DelAll();
    QString rest = GetBetween(upper, QStringLiteral("[\""), QStringLiteral("\"]"));
    const QString separator = QStringLiteral("\",\"");
    for (int sn = 0; !AppClosing; ++sn) {
        const qsizetype cut = rest.indexOf(separator);
        const QString piece = TrimText(cut < 0 ? rest : rest.left(cut));
        if (piece.isEmpty())
            break;
        into.Add(BKRecOf(piece, sn));
        if (cut < 0)
            break;
        rest.remove(0, cut + separator.size());
    }
    return true;
}

bool ParseBKStocks(const QString& reply, bool usePool, TDataLst& into) {
    const QJsonDocument doc = CallbackJson(reply);
    if (!doc.isObject())
        return false;
    into.DelAll();
    const QJsonArray diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff").toArray();
    int sn = 0;
    for (const QJsonValue& item : diff)
        into.Add(BKStockOf(item.toObject(), usePool, sn++));
    return true;
}

bool ParseAList(const QString& reply, bool usePool, TDataLst& into, int* total) {
    const QJsonDocument doc = CallbackJson(reply);
    if (!doc.isObject())
        return false;
    // A page without data is no page: the rows on screen stay.
    const QJsonValue data = JsonMember(doc.object(), u"data");
    if (!data.isObject())
        return false;
    if (total)
        *total = int(StrToInt64Def(JsonText(JsonMember(data, u"total"))));
    into.DelAll();
    const QJsonArray diff = JsonMember(data, u"diff").toArray();
    int sn = 0;
    for (const QJsonValue& item : diff) {
        if (AppClosing)
            break;
        into.Add(PHRecOf(item.toObject(), usePool, sn++));
    }
    return true;
}
