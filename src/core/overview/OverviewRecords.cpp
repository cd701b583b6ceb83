/*
 * Gives the two overview record types their field lookup by name, through which the board tables
 * ask for a column's text. Names match case-insensitively. Any name a type doesn't handle,
 * including SN and ID, falls through to TDataRec::Value. FieldNames hands out each type's field
 * list.
 */
#include "core/overview/OverviewRecords.h"

namespace {
// The match ignores case, so "msg" and "MSG" both find Msg.
bool Is(const QString& name, const char* word) {
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
} // namespace

QString TBKYD::Value(const QString& vFieldName) const {
    if (Is(vFieldName, "BKID"))
        return BKID;
    if (Is(vFieldName, "BKName"))
        return BKName;
    if (Is(vFieldName, "BkYiDongType"))
        return BkYiDongType;
    if (Is(vFieldName, "Msg"))
        return Msg;
    if (Is(vFieldName, "Time"))
        return Time;
    return TDataRec::Value(vFieldName);
}

const QStringList& TBKYD::FieldNames() {
    // Returns, by reference, one list built on the first call.
    static const QStringList names{QStringLiteral("SN"),           QStringLiteral("ID"),
                                   QStringLiteral("BKID"),         QStringLiteral("BKName"),
                                   QStringLiteral("BkYiDongType"), QStringLiteral("Msg"),
                                   QStringLiteral("Time")};
    return names;
}

QString TYDCount::Value(const QString& vFieldName) const {
    if (Is(vFieldName, "StockID"))
        return StockID;
    if (Is(vFieldName, "StockName"))
        return StockName;
    // The counts are numbers and come back as decimal text, for example 12 as "12".
    if (Is(vFieldName, "YDCount"))
        return QString::number(YDCount);
    if (Is(vFieldName, "LDCount"))
        return QString::number(LDCount);
    if (Is(vFieldName, "LKCount"))
        return QString::number(LKCount);
    return TDataRec::Value(vFieldName);
}

const QStringList& TYDCount::FieldNames() {
    // SN has no branch in TYDCount::Value, so the base lookup answers for it.
    static const QStringList names{QStringLiteral("SN"),        QStringLiteral("StockID"),
                                   QStringLiteral("StockName"), QStringLiteral("YDCount"),
                                   QStringLiteral("LDCount"),   QStringLiteral("LKCount")};
    return names;
}
