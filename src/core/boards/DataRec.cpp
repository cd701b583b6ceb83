/*
 * Gives the base record its two answerable names and gives the list its id search.
 */
#include "core/boards/DataRec.h"

QString TDataRec::Value(const QString& vFieldName) const {
    if (vFieldName.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return id;
    if (vFieldName.compare(QLatin1String("SN"), Qt::CaseInsensitive) == 0)
        return QString::number(SN);
    return {};
}

// The scan runs in insertion order, so among duplicate ids the earliest added record wins.
TDataRec* TDataLst::FindByID(const QString& vID) const {
    for (const auto& rec : FItems)
        if (rec->id == vID)
            return rec.get();
    return nullptr;
}
