#pragma once
// One unusual movement, and the per-security counts of the all-day window.

#include "core/boards/DataRec.h"

#include <QStringList>
#include <vector>

// A security may move several times in one reply, so a movement's id is its
// StockID followed by "#" and its position: each row finds its own record,
// and the window's actions take StockID from the record.
class TUnUsual : public TDataRec {
public:
    // "StockID", "StockName", "Time", "UnUsualType", "Way", "UnUsualQry",
    // "PoolTag"; no base names.
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString StockID, StockName, PoolTag, Time, UnUsualType, UnUsualQry, Way;
};

// "利空" for Way "-1", "利好" otherwise.
QString UnusualDirectionWord(const QString& way);

// One row of the bullish or bearish count table.
struct TYDCountRow {
    QString StockID, StockName, PoolTag;
    QString Way; // the direction word
    int count = 0;

    // "StockID", "StockName", "PoolTag", "Way", "count".
    QString Value(const QString& vFieldName) const;
    static const QStringList& FieldNames();
};

struct TYDCountTables {
    std::vector<TYDCountRow> Bullish, Bearish; // each by count, fewest first
};

// Counts the movements per security and direction. Rows of equal count keep
// the order in which their security first moved.
TYDCountTables CountMovements(const TDataLst& movements);
