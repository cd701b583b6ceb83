/*
 * Chooses the display color of one grid cell of a record. Text columns, yesterday's close and the
 * B/S marks get fixed colors. Every other column gets the up/down color of a value's sign.
 */
#include "core/quote/StockRec.h"
#include "core/quote/UpDownColor.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"

#include <array>

// Kept apart from UpDownColor.cpp: only this routine needs the record.

namespace {

bool IsTextColoredField(const QString& field) {
    static constexpr std::array<QStringView, 7> names{u"StockID", u"StockCode", u"StockName", u"Day",
                                                      u"Time",    u"DealQty",   u"DealAmt"};
    for (const QStringView n : names)
        if (field == n)
            return true;
    return false;
}

double Sign(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

} // namespace

Argb GetStockFieldColor(const TStockRec& rec, const QString& field) {
    if (IsTextColoredField(field))
        return Settings()->ForeColor;
    if (field == u"YesterdayLastPrice")
        return Settings()->flat;
    if (field == u"B")
        return Settings()->rise;
    if (field == u"S")
        return Settings()->fall;
    // UpDown is text with a trailing "%", which is stripped so the rest parses as a number.
    if (field == u"UpDown")
        return GetUpDownColor(StrToFloatDef(QString(rec.UpDown).remove(u'%')));
    if (field == u"UpDownAmt")
        return GetUpDownColor(StrToFloatDef(rec.UpDownAmt));
    // Any other field, prices included, is colored by its side of yesterday's close. A
    // CurrentPrice of 10.2 against 10 gives Sign 1, and an equal price gives 0. An unknown field
    // name reads as empty text.
    const double value = StrToFloatDef(rec.Value(field));
    return GetUpDownColor(Sign(value - StrToFloatDef(rec.YesterdayLastPrice)));
}
