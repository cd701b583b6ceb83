#include "ui/ticker/GridColors.h"

#include "core/grid/StockField.h"
#include "core/util/NumberRoutines.h"

#include <algorithm>

// Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7. The top byte of c is
// ignored, and an alpha of 300 becomes 255.
QColor ColorAtAlpha(Argb c, int alpha) {
    return QColor(int((c >> 16) & 0xff), int((c >> 8) & 0xff), int(c & 0xff), std::clamp(alpha, 0, 255));
}

namespace {
// Greater gives rise, smaller gives fall, and equal gives flat.
Argb ByComparison(const TSettings& s, double value, double reference) {
    if (value > reference)
        return s.rise;
    if (value < reference)
        return s.fall;
    return s.flat;
}
} // namespace

Argb GetFieldColor(const TSettings& s, const QString& value, const QString& yesterdayClose,
                   const TStockField* field) {
    if (!field)
        return s.ForeColor;
    switch (field->ColorType) {
    case TColorType::cltypUpDownY:
        // "-" is a price the feed did not have, not one below the close.
        if (value == QLatin1String("-"))
            return s.ForeColor;
        return ByComparison(s, StrToFloatDef(value), StrToFloatDef(yesterdayClose));
    case TColorType::cltypUpDown0: {
        // Percent signs and thousands separators are removed before parsing, so "-2.5%" reads as
        // -2.5 (fall) and "1,234" as 1234 (rise).
        QString v = value;
        v.remove(u'%');
        v.remove(u',');
        return ByComparison(s, StrToFloatDef(v), 0);
    }
    case TColorType::cltypTxt:
        break;
    }
    return s.ForeColor;
}
