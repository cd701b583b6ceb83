#include "core/boards/UnusualReplies.h"

#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualTypes.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/JsonReader.h"

#include <QJsonArray>

namespace {
QString Text(const QJsonValue& item, QStringView name) {
    return JsonText(JsonMember(item, name));
}

// Null when the movement's number cannot be read as its type needs.
std::unique_ptr<TUnUsual> MovementOf(const QJsonValue& item, bool usePool) {
    const QString code = Text(item, u"c");
    TUnusualLookup type;
    if (!LookupUnusual(Text(item, u"t").toInt(), Text(item, u"i"), type))
        return nullptr;
    auto rec = std::make_unique<TUnUsual>();
    rec->StockID =
        (Text(item, u"m") == QLatin1String("1") ? QStringLiteral("sh") : QStringLiteral("sz")) + code;
    rec->StockName = Text(item, u"n");
    if (usePool)
        rec->PoolTag = PoolStocks().IsExist(code);
    rec->Time = UnusualTime(Text(item, u"tm"));
    rec->UnUsualType = type.Name;
    rec->UnUsualQry = type.Qty;
    rec->Way = type.Way;
    return rec;
}
} // namespace

TUnusualParse ParseUnusual(const QString& reply, bool usePool, TDataLst& into) {
    TUnusualParse result;
    const QJsonDocument doc = ParseJsonReply(UnwrapCallback(reply));
    if (!doc.isObject())
        return result;
    result.Understood = true;
    into.DelAll();
    const QJsonArray all = JsonMember(JsonMember(doc.object(), u"data"), u"allstock").toArray();
    int sn = 0;
    for (const QJsonValue& item : all) {
        std::unique_ptr<TUnUsual> rec = MovementOf(item, usePool);
        if (!rec) {
            result.Skipped << QStringLiteral("%1 %2: type %3, unreadable number \"%4\"")
                                  .arg(Text(item, u"c"), Text(item, u"tm"), Text(item, u"t"),
                                       Text(item, u"i"));
            continue;
        }
        rec->SN = sn++;
        rec->id = rec->StockID + QLatin1Char('#') + QString::number(rec->SN);
        into.Add(std::move(rec));
    }
    return result;
}
