#include "core/quote/StockInfoRecords.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/util/NumberRoutines.h"

#include <cmath>

const QString kUpToKey = QStringLiteral("UpTo");
const QString kDowToKey = QStringLiteral("DowTo");
const QString kUpDowToKey = QStringLiteral("UpDowTo");

double StoredThreshold(const QString& id, const QString& key) {
    return IniReadFloat(StockInfoIniFile(), id, key, kThresholdUnset);
}

bool StoreThresholds(const QStringList& ids, const QList<TThresholdValue>& values) {
    QList<IniKeyValue> texts;
    texts.reserve(values.size());
    for (const auto& [key, value] : values) {
        if (!std::isfinite(value))
            return false; // would not read back as a number
        texts.append({key, ShortestDecimal(value)});
    }
    QList<IniSectionValues> changes;
    changes.reserve(ids.size());
    for (const QString& id : ids)
        changes.append({id, texts});
    return IniWriteSections(StockInfoIniFile(), changes);
}

bool StoreCostRecord(const QString& id, const TCostRecordText& record) {
    return IniWriteStrings(StockInfoIniFile(), id,
                           {{QStringLiteral("BuyPrice"), record.BuyPrice},
                            {QStringLiteral("SelPrice"), record.SelPrice},
                            {QStringLiteral("BuyQry"), record.BuyQry},
                            {QStringLiteral("Note"), record.Note}});
}
