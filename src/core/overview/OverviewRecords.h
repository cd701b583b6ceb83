#pragma once
// What one cycle of the overall market view reads: the figures of its three
// text blocks and the records of its movement tables. Plain data, so the
// worker fills its own copies and the window takes them over whole.

#include "core/boards/DataRec.h"

#include <QString>
#include <QStringList>
#include <vector>

// The market indicator: heat and breadth of the whole A-share market.
struct TMarketMood {
    double Heat = 0; // market_temperature, unrounded (its colour compares this)
    QString RiseCount, FallCount, StayCount;
    QString LimitUpCount, LimitDownCount, BrokenCount;
    double BrokenRatio = 0; // percent
};

// One index of the index list, in reply order.
struct TIndexRow {
    QString Name;           // f14
    QString Code;           // f12
    QString Market;         // f13: "0" or "1" for Shenzhen and Shanghai, which have breadth
    QString Value;          // f2 as the reply wrote it
    double Change = 0;      // f3, percent
    bool HasChange = true;  // false when f3 is no number, as the "-" of a row without trade
    QString Up, Down, Flat; // f104, f105, f106

    bool HasBreadth() const { return Market == QLatin1String("0") || Market == QLatin1String("1"); }
};

// Northbound net inflow of the day so far, in 万.
struct TNorthbound {
    double Shanghai = 0; // data.hk2sh.dayNetAmtIn
    double Shenzhen = 0; // data.hk2sz.dayNetAmtIn
};

// One sector movement message.
class TBKYD : public TDataRec {
public:
    // "BKID", "BKName", "BkYiDongType", "Msg", "Time", plus the base names.
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString BKID, BKName, BkYiDongType, Msg, Time;
};

// One security's movements of the day, counted by direction.
class TYDCount : public TDataRec {
public:
    // "StockID", "StockName", "YDCount", "LDCount", "LKCount", plus the base names.
    QString Value(const QString& vFieldName) const override;
    static const QStringList& FieldNames();

    QString StockID, StockName;
    int YDCount = 0, LDCount = 0, LKCount = 0;
};
