#pragma once
// Where the ticker grid's view put the parts of the grid model: the row
// height, each shown column's left edge and width, each sector's and row's
// top, and the price each row showed at its last paint (for the flash). The
// model holds no pixels; the view's layout fills this and its paint and hit
// tests read it. Main thread only.

#include <QString>
#include <unordered_map>

class TBK;
class TRow;
class TStockField;
class TStockGridModel;

struct TColumnPlace {
    float Left = 0;
    float Width = 50; // until measured
};

struct TSectorPlace {
    float Top = 0;     // the title row
    float RowsTop = 0; // the first row
};

class TGridGeometry {
public:
    float RowHeight = 0;
    float ColumnsRight = 0; // x where the last shown column ends

    TColumnPlace Column(const TStockField* field) const;
    void SetColumn(const TStockField* field, TColumnPlace place) { FColumns[field] = place; }

    TSectorPlace Sector(const TBK* bk) const;
    void SetSector(const TBK* bk, TSectorPlace place) { FSectors[bk] = place; }

    float RowTop(const TRow* row) const;
    void SetRowTop(const TRow* row, float top);

    // Remembers `price` as the one the row draws now and returns the one it
    // drew at its last paint (0 before its first), for the flash.
    double SwapShownPrice(const TRow* row, double price);

    // Forgets the sectors and rows that left the model, so an address that a
    // new row reuses starts afresh.
    void ForgetRemoved(const TStockGridModel& model);

private:
    struct TRowPlace {
        QString StockID; // tells a reused address from the row that held it
        float Top = 0;
        double ShownPrice = 0;
    };
    TRowPlace& Place(const TRow* row);

    std::unordered_map<const TStockField*, TColumnPlace> FColumns;
    std::unordered_map<const TBK*, TSectorPlace> FSectors;
    std::unordered_map<const TRow*, TRowPlace> FRows;
};
