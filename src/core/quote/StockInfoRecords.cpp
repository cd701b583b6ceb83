/*
 * Reads and writes the per-security entries of StockInfo.ini, one section per id. Threshold reads
 * fall back to kThresholdUnset, and cost-record reads fall back to "-" (the note to empty). Each
 * writer hands its whole change to a single Ini write call.
 */
#include "core/quote/StockInfoRecords.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/util/NumberRoutines.h"

#include <cmath>

const QString kUpToKey = QStringLiteral("UpTo");
const QString kDowToKey = QStringLiteral("DowTo");
const QString kUpDowToKey = QStringLiteral("UpDowTo");

double StoredThreshold(const QString& id, const QString& key) {
    // A missing key reads as kThresholdUnset, which means the threshold is off.
    return IniReadFloat(StockInfoIniFile(), id, key, kThresholdUnset);
}

TStoredThresholds StoredThresholds(const QString& id) {
    return {StoredThreshold(id, kUpToKey), StoredThreshold(id, kDowToKey), StoredThreshold(id, kUpDowToKey)};
}

bool StoreThresholds(const QStringList& ids, const QList<TThresholdValue>& values) {
    QList<IniKeyValue> texts;
    texts.reserve(values.size());
    // All values are checked before anything is written, so a single NaN or infinity leaves every
    // section as it was.
    for (const auto& [key, value] : values) {
        if (!std::isfinite(value))
            return false; // would not read back as a number
        texts.append({key, ShortestDecimal(value)});
    }
    QList<IniSectionValues> changes;
    changes.reserve(ids.size());
    // Each id becomes one section entry with the same key texts, so setting thresholds for several
    // securities is still one write.
    for (const QString& id : ids)
        changes.append({id, texts});
    return IniWriteSections(StockInfoIniFile(), changes);
}

namespace {
const QString kBuyPriceKey = QStringLiteral("BuyPrice");
const QString kSelPriceKey = QStringLiteral("SelPrice");
const QString kBuyQryKey = QStringLiteral("BuyQry");
const QString kNoteKey = QStringLiteral("Note");
} // namespace

TCostRecordText StoredCostRecord(const QString& id) {
    const QString file = StockInfoIniFile();
    const QString dash = QStringLiteral("-");
    // The note defaults to empty, not "-", which matches the defaults of TCostRecordText.
    return {IniReadString(file, id, kBuyPriceKey, dash), IniReadString(file, id, kSelPriceKey, dash),
            IniReadString(file, id, kBuyQryKey, dash), IniReadString(file, id, kNoteKey, QString())};
}

bool StoreCostRecord(const QString& id, const TCostRecordText& record) {
    return IniWriteStrings(StockInfoIniFile(), id,
                           {{kBuyPriceKey, record.BuyPrice},
                            {kSelPriceKey, record.SelPrice},
                            {kBuyQryKey, record.BuyQry},
                            {kNoteKey, record.Note}});
}

TStoredRecord StoredRecord(const QString& id) {
    // Takes seven reads of the file. FindOrAddForDecode calls this while the list is unlocked.
    return {StoredThresholds(id), StoredCostRecord(id)};
}
