/*
 * Keeps the board's rows in display order, each owned by the list and pointing back to it and to
 * its grid. At most one row is current: SetCurRow clears the flag on all others before notifying
 * the grid, and AddRow makes each new row current. Top and CalcNeedHeight derive the layout from
 * the grid's title and row heights.
 */
#include "ui/boards/QuillRows.h"

#include "ui/boards/QuillGrid.h"

#include <cmath>

namespace quill {

TRow::TRow(TRowLst* ARowLst) : FGrid(ARowLst->FGrid), FRowLst(ARowLst) {}

void TRow::SetCurRow() {
    if (FCurRow)
        return;
    for (int i = 0; i < FRowLst->Count(); ++i)
        FRowLst->At(i)->FCurRow = false;
    FCurRow = true;
    FGrid->RowMadeCurrent(*this);
}

float TRowLst::Top() const {
    const float title = FGrid->ShowTitle() ? std::round(FGrid->RowHeight()) : 0;
    return FGrid->MainTitleHeight() + 10 + title;
}

TRow* TRowLst::AddRow(const QString& vID, int vPos, int vRecIndex) {
    auto row = std::make_unique<TRow>(this);
    row->FID = vID;
    row->FRecIndex = vRecIndex;
    TRow* raw = row.get();
    if (vPos == -1)
        FItems.push_back(std::move(row));
    else
        FItems.insert(FItems.begin(), std::move(row));
    // OnRowChange fires only outside loading, but the new row becomes current either way.
    if (!FGrid->Loading() && FGrid->OnRowChange)
        FGrid->OnRowChange(raw);
    raw->SetCurRow();
    return raw;
}

TRow* TRowLst::GetCurRow() const {
    const int i = CurIndex();
    return i < 0 ? nullptr : At(i);
}

int TRowLst::CurIndex() const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->FCurRow)
            return int(i);
    return -1;
}

int TRowLst::CalcNeedHeight() const {
    const float rh = FGrid->RowHeight();
    const float title = FGrid->ShowTitle() ? rh : 0;
    // Example: main title 0, row height 20, titles shown and 5 rows give 0 + 10 + 20 + 100 + 10 =
    // 140. Unlike Top, the title height is not rounded here.
    return int(std::lround(FGrid->MainTitleHeight() + 10 + title + rh * float(FItems.size()) + 10));
}

} // namespace quill
