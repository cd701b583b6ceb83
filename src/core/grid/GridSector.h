#pragma once
// A sector (板块) of the ticker grid and its rows. The grid model owns the
// sectors, each sector owns its rows. Ids compare without regard to letter
// case and keep the case with which they were added.

#include <QString>
#include <memory>
#include <vector>

class TStockGridModel;
class TBK;

class TRow {
public:
    TRow(TBK* bk, const QString& stockId) : FBK(bk), FStockID(stockId) {}

    TBK* BK() const { return FBK; }
    const QString& StockID() const { return FStockID; }
    bool CurRow() const { return FCurRow; }
    bool IsRR() const { return FIsRR; } // margin-eligible, as of the last margin list
    int SN() const { return FSN; }      // manual order within the sector
    bool SameId(const QString& id) const { return FStockID.compare(id, Qt::CaseInsensitive) == 0; }

    // Sort key of the active sort column, text or number by the column's type.
    QString SortValue;
    double SortValueN = 0;

    // Set by the view once a paint found a name for the security: the fetch
    // list then leaves the row out while its sector is collapsed.
    bool UpdatedData = false;

private:
    friend class TStockGridModel;
    friend class TBK;
    TBK* FBK;
    QString FStockID;
    bool FCurRow = false;
    bool FIsRR = false;
    int FSN = 0;
};

class TBK {
public:
    TBK(TStockGridModel* grid, const QString& name) : FGrid(grid), FBkName(name) {}

    TStockGridModel* Grid() const { return FGrid; }
    const QString& BkName() const { return FBkName; }

    bool CurBK() const { return FCurBK; }
    // Making a sector current clears every other; repaints unless loading.
    void SetCurBK(bool value);
    bool Expand() const { return FExpand; }
    // Re-runs the layout when changed.
    void SetExpand(bool value);

    int Count() const { return int(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    TRow* Row(int i) const { return FRows[size_t(i)].get(); }
    const std::vector<std::unique_ptr<TRow>>& Rows() const { return FRows; }
    int IndexOf(const QString& stockId) const;
    int IndexOf(const TRow* row) const;
    TRow* FindRow(const QString& stockId) const;
    TRow* CurRow() const;
    int CurRowIndex() const;
    // Ids of every row in list order, lower case, "," separated.
    QString StockIDsText() const;
    // Removes and frees every row, without saving.
    void DelAllStocks();

private:
    friend class TStockGridModel;
    TStockGridModel* FGrid;
    QString FBkName;
    bool FCurBK = false;
    bool FExpand = false; // a new sector is collapsed
    std::vector<std::unique_ptr<TRow>> FRows;
};
