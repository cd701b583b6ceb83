/*
 * Gives each sector its flag setters, which call back into the grid model to repaint or relayout,
 * and linear lookups over its rows by id, by pointer or by the current-row flag.
 */
#include "core/grid/GridSector.h"

#include "core/grid/StockGridModel.h"

#include <QStringList>

void TBK::SetCurBK(bool value) {
    // Clearing every sector before setting this one leaves at most one current; setting false
    // clears only this sector's flag.
    if (value) {
        for (const auto& bk : FGrid->BKs())
            bk->FCurBK = false;
    }
    FCurBK = value;
    FGrid->Repaint();
}

void TBK::SetExpand(bool value) {
    // An unchanged value returns early, so no relayout is run.
    if (FExpand == value)
        return;
    FExpand = value;
    FGrid->Relayout();
}

int TBK::IndexOf(const QString& stockId) const {
    for (int i = 0; i < Count(); ++i) {
        if (FRows[size_t(i)]->SameId(stockId))
            return i;
    }
    return -1;
}

int TBK::IndexOf(const TRow* row) const {
    for (int i = 0; i < Count(); ++i) {
        if (FRows[size_t(i)].get() == row)
            return i;
    }
    return -1;
}

TRow* TBK::FindRow(const QString& stockId) const {
    const int i = IndexOf(stockId);
    return i < 0 ? nullptr : Row(i);
}

TRow* TBK::CurRow() const {
    const int i = CurRowIndex();
    return i < 0 ? nullptr : Row(i);
}

int TBK::CurRowIndex() const {
    // The first row with the flag set wins; without one the result is -1.
    for (int i = 0; i < Count(); ++i) {
        if (FRows[size_t(i)]->FCurRow)
            return i;
    }
    return -1;
}

QString TBK::StockIDsText() const {
    QStringList ids;
    for (const auto& row : FRows)
        ids << row->StockID().toLower();
    return ids.join(u',');
}

void TBK::DelAllStocks() {
    FRows.clear();
}
