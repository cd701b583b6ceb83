#pragma once
// The holding as a whole: every Shanghai or Shenzhen security whose cost
// record holds a quantity, with its market value, the day's profit and the
// profit since bought, and their totals. The profit since bought is the
// grid's P_LAmt figure (TStockRec::HoldingCost), fees counted once, the same way.

#include <QList>
#include <QString>
#include <vector>

class TStockRec;
class TStockList;

struct THolding {
    QString StockID, StockName;
    int Qty = 0;
    // The current price; yesterday's close when there is no trade today.
    double Price = 0;
    double PrevClose = 0;
    double MarketValue = 0; // Qty x Price
    double DayProfit = 0;   // Qty x (Price - PrevClose); 0 without a previous close
    double P_LAmt = 0;
};

struct TPortfolio {
    std::vector<THolding> Rows;
    double MarketValue = 0, DayProfit = 0, P_LAmt = 0;
    bool IsEmpty() const { return Rows.empty(); }
};

// False unless the record is a Shanghai or Shenzhen security holding a
// quantity. Reads the record only: the caller holds its list's lock.
bool HoldingOf(const TStockRec& rec, THolding& holding);
// In the order given, each security once.
TPortfolio PortfolioOf(const QList<const TStockRec*>& records);
// Every record of the list, under its lock.
TPortfolio PortfolioOf(const TStockList& list);
