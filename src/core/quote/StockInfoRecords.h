#pragma once
// The per-security records kept in StockInfo.ini: the three alert thresholds
// and the cost record. The quote records and the windows read and write them
// here and never touch the file itself. Each write is one atomic replacement
// of the file.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// A threshold that is off. It is stored as -999; anything at or below -998
// reads as off too, so values written by older versions keep their meaning.
inline constexpr double kThresholdUnset = -999;
constexpr bool IsThresholdSet(double v) {
    return v > -998;
}

extern const QString kUpToKey;
extern const QString kDowToKey;
extern const QString kUpDowToKey;

// The stored threshold `key` of `id`; kThresholdUnset when there is none.
double StoredThreshold(const QString& id, const QString& key);

// The three thresholds of a security as stored.
struct TStoredThresholds {
    double UpTo = kThresholdUnset;
    double DowTo = kThresholdUnset;
    double UpDowTo = kThresholdUnset;
};
TStoredThresholds StoredThresholds(const QString& id);

using TThresholdValue = std::pair<QString, double>;
// The same thresholds for every security of `ids` in one write. False when
// the file could not be written or a value is not a finite number.
bool StoreThresholds(const QStringList& ids, const QList<TThresholdValue>& values);

// The cost record as the user typed it; "-" where no price or quantity is set.
struct TCostRecordText {
    QString BuyPrice = QStringLiteral("-");
    QString SelPrice = QStringLiteral("-");
    QString BuyQry = QStringLiteral("-");
    QString Note;
};
bool StoreCostRecord(const QString& id, const TCostRecordText& record);
// The stored cost record of `id`: "-" for each price and the quantity, and an
// empty note, where nothing is stored.
TCostRecordText StoredCostRecord(const QString& id);

// What a new quote record takes from the file.
struct TStoredRecord {
    TStoredThresholds Thresholds;
    TCostRecordText Cost;
};
TStoredRecord StoredRecord(const QString& id);
