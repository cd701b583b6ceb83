#include "core/boards/UnusualReplies.h"

#include "core/boards/UnusualRecords.h"
#include "core/boards/UnusualReplyScan.h"
#include "core/boards/UnusualTypes.h"
#include "core/pools/PoolStockList.h"
#include "core/quote/JsonReader.h"

#include <QStringBuilder>

namespace {
// JsonText and its kin of a member value.
QString Text(const TFieldValue& v) {
    return v.IsString ? v.Text : JsonText(v.Scalar);
}

int ToInt(const TFieldValue& v) {
    return v.IsString ? v.Text.toInt() : JsonTextToInt(v.Scalar);
}

bool IsOne(const TFieldValue& v) {
    return v.IsString ? v.Text == QLatin1String("1") : JsonTextIsNumber(v.Scalar, 1);
}

// A number sent as a number is read as it stands; its text would read back
// as the same value. False when it could not be read.
bool LookupOf(const TMovementFields& f, TUnusualLookup& type) {
    const int code = ToInt(f.t);
    return f.i.Scalar.isDouble() ? LookupUnusual(code, f.i.Scalar.toDouble(), type)
                                 : LookupUnusual(code, Text(f.i), type);
}

// Null for an entry without a security code; `read` tells whether the
// movement's number could be read as its type needs.
std::unique_ptr<TUnUsual> MovementOf(const TMovementFields& f, bool usePool, bool& read) {
    const QString code = Text(f.c);
    if (code.trimmed().isEmpty())
        return nullptr;
    TUnusualLookup type;
    read = LookupOf(f, type);
    auto rec = std::make_unique<TUnUsual>();
    rec->StockID = (IsOne(f.m) ? u"sh" : u"sz") % code;
    rec->StockName = Text(f.n);
    if (usePool)
        rec->PoolTag = PoolStocks().IsExist(code);
    rec->Time = UnusualTime(Text(f.tm));
    rec->UnUsualType = type.Name;
    rec->UnUsualQry = type.Qty;
    rec->Way = type.Way;
    return rec;
}

QString UnreadLine(const TMovementFields& f) {
    return QStringLiteral("%1 %2: type %3, unreadable number \"%4\"")
        .arg(Text(f.c), Text(f.tm), Text(f.t), Text(f.i));
}
} // namespace

TUnusualParse ParseUnusual(const QString& reply, bool usePool, TDataLst& into) {
    TUnusualParse result;
    const QStringView json = CallbackContent(reply);
    std::vector<TMovementFields> items;
    if (!ScanUnusualReply(json, items) && !ReadUnusualDocument(json, items))
        return result;
    result.Understood = true;
    result.Offered = int(items.size());
    into.DelAll();
    int sn = 0;
    for (const TMovementFields& fields : items) {
        bool read = true;
        std::unique_ptr<TUnUsual> rec = MovementOf(fields, usePool, read);
        if (!rec)
            continue;
        if (!read)
            result.Unread << UnreadLine(fields);
        rec->SN = sn++;
        rec->id = rec->StockID % u'#' % QString::number(rec->SN);
        into.Add(std::move(rec));
    }
    return result;
}
