#pragma once
// Figures of the quote detail window worked out from a quote record, and the
// quote cycle's fetch list with the shown security in it.

#include <QString>

class TStockList;
class TStockRec;

// 委比: b = Buy1..3 quantities, s = Sell1..3 quantities; "Trunc((b - s) x 100
// / (b + s))%" or "0" when b + s is 0. Quantities that are not whole numbers
// count as 0, and each is held within +-10^15; the sums are 64-bit, so
// neither a long limit queue nor a garbled feed can overflow them.
QString OrderRatioText(const TStockRec& rec);
// 委差: OutQty - InQty as 64-bit whole numbers, plain number text.
QString OrderDiffText(const TStockRec& rec);
// 外盘 / 内盘: the quantity as a 64-bit whole number through FormatAmount.
QString QtyAmountText(const QString& qty);

// The cycle's fetch list ("id,id,") with `shown` added, lower-cased, unless it
// is empty or already there; the grid's rows are left as they are.
QString WithShownStock(const QString& fetchList, const QString& shown);

// A copy of the record of `stockId` taken under the list's lock, so the quote
// worker can write the original meanwhile; false when the list lacks it.
bool CopyShownRecord(const TStockList& list, const QString& stockId, TStockRec& out);
