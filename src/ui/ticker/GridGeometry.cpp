#include "ui/ticker/GridGeometry.h"

#include "core/grid/StockGridModel.h"

#include <unordered_set>
#include <utility>

// An unmeasured column reads as left 0 and width 50.
TColumnPlace TGridGeometry::Column(const TStockField* field) const {
    const auto it = FColumns.find(field);
    return it == FColumns.end() ? TColumnPlace{} : it->second;
}

TSectorPlace TGridGeometry::Sector(const TBK* bk) const {
    const auto it = FSectors.find(bk);
    return it == FSectors.end() ? TSectorPlace{} : it->second;
}

float TGridGeometry::RowTop(const TRow* row) const {
    const auto it = FRows.find(row);
    // An entry whose stock id differs belongs to an earlier row at the same address, so it reads
    // as 0.
    return it == FRows.end() || it->second.StockID != row->StockID() ? 0 : it->second.Top;
}

TGridGeometry::TRowPlace& TGridGeometry::Place(const TRow* row) {
    // operator[] adds an empty record for a new row. A record with another stock id is reset, so
    // its top and shown price start from 0.
    TRowPlace& place = FRows[row];
    if (place.StockID != row->StockID())
        place = TRowPlace{row->StockID()};
    return place;
}

void TGridGeometry::SetRowTop(const TRow* row, float top) {
    Place(row).Top = top;
}

double TGridGeometry::SwapShownPrice(const TRow* row, double price) {
    // The first swap for a row, or the first after its address is reused, returns 0.
    return std::exchange(Place(row).ShownPrice, price);
}

// Column places are not pruned here. Only sector and row entries whose address no longer occurs in
// the model are erased.
void TGridGeometry::ForgetRemoved(const TStockGridModel& model) {
    std::unordered_set<const TBK*> sectors;
    std::unordered_set<const TRow*> rows;
    for (const auto& bk : model.BKs()) {
        sectors.insert(bk.get());
        for (const auto& row : bk->Rows())
            rows.insert(row.get());
    }
    std::erase_if(FSectors, [&](const auto& entry) { return !sectors.contains(entry.first); });
    std::erase_if(FRows, [&](const auto& entry) { return !rows.contains(entry.first); });
}
