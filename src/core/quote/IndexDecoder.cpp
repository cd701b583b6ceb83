// The outside-index list reply: a script callback around
// {"data":{"diff":[{f2:..,f12:..,f13:..},..]}}. The text is read upper-cased,
// as the list service's other readers do; member names match in any case.

#include "core/AppGlobals.h"
#include "core/quote/DecodeText.h"
#include "core/quote/JsonReader.h"
#include "core/quote/QuoteDecoders.h"
#include "core/util/NumberRoutines.h"
#include "core/util/TextRoutines.h"

#include <QJsonArray>
#include <mutex>

namespace {
using namespace decode;

QString Member(const QJsonObject& o, const char* name) {
    return JsonText(JsonMember(o, QString::fromLatin1(name)));
}

// A member the item lacks leaves the field's last value, as the other
// decoders leave a record alone when its statement is short.
void PutMember(QString& field, const QJsonObject& o, const char* name, bool price) {
    const QJsonValue value = JsonMember(o, QString::fromLatin1(name));
    if (value.isUndefined())
        return;
    const QString text = JsonText(value);
    field = price ? PriceText(text) : Shown(text);
}

void FillIndexFields(TStockRec& r, const QJsonObject& o, const QString& code) {
    r.StockCode = Shown(code);
    PutMember(r.StockName, o, "f14", false);
    PutMember(r.CurrentPrice, o, "f2", true);
    PutMember(r.UpDown, o, "f3", false);
    PutMember(r.UpDownAmt, o, "f4", true);
    PutMember(r.YesterdayLastPrice, o, "f18", true);
    PutMember(r.TodayStartPrice, o, "f17", true);
    PutMember(r.TopPrice, o, "f15", true);
    PutMember(r.LowPrice, o, "f16", true);
    PutMember(r.DealQtyEx, o, "f5", false);
    r.DealQty = FormatAmount(double(StrToInt64Def(r.DealQtyEx, 0)));
    if (StrToFloatDef(r.CurrentPrice, 0) == 0)
        r.CurrentPrice = r.YesterdayLastPrice;
}
} // namespace

void DecodeIndexReply(TStockList& list, const QString& text, const QString& tag) {
    const QJsonDocument doc = ParseJsonReply(UnwrapCallback(AsciiUpper(text)));
    const QJsonValue diff = JsonMember(JsonMember(doc.object(), u"data"), u"diff");
    if (!diff.isArray())
        return;
    for (const QJsonValue& element : diff.toArray()) {
        if (AppClosing.load(std::memory_order_relaxed))
            return;
        const QJsonObject o = element.toObject();
        const QString code = Member(o, "f12").trimmed();
        const QString market = Member(o, "f13").trimmed();
        if (code.isEmpty() || market.isEmpty())
            continue; // an element without its code names no security
        const QString id = tag + QStringLiteral("_i:") + market + QLatin1Char('.') + code;
        // On every decode: the alert thresholds are read again, before the lock.
        const TStoredThresholds stored = StoredThresholds(id);
        std::lock_guard lock(list.mutex());
        TStockRec* rec = list.FindOrAdd(id);
        rec->SetStockID(id, stored);
        FillIndexFields(*rec, o, code);
    }
}
