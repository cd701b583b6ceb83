#pragma once
// The records of the sector ranking, the sector members and the A-share
// ranking. Every text field holds display text exactly as it is shown.

#include "core/boards/DataRec.h"

#include <QRectF>
#include <QStringList>

// One security of the A-share ranking.
class TPHRec : public TDataRec {
public:
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString StockID, StockCode, StockName, PoolTag, CurrentPrice, UpDownAmt, UpDown, ZF, DealQty, DealAmt,
        YesterdayLastPrice, TodayStartPrice, TopPrice, LowPrice, UD5, chg, LB;
};

// One sector with its leading security.
class TBKRec : public TDataRec {
public:
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString BKCode, BKName, BKUpDown, StockID, StockName, StockUpDown;
    QRectF Rect; // a layout slot for owners that draw sectors as blocks
};

// One member of a sector. Answers no base names.
class TBKStock : public TDataRec {
public:
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString index, StockID, StockCode, StockName, PoolTag, UpDown, YesterdayLastPrice, CurPrice, Turnover,
        PERatio, BSMarketValue, TotalMarketValue;
};
