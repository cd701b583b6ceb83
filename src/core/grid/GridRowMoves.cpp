// Moving the current row: selection with the arrow keys, and the manual
// order of rows within and across sectors.
#include "core/grid/StockGridModel.h"

void TStockGridModel::SelectFirstRowOf(TBK* bk) {
    if (!bk->IsEmpty())
        SetCurRow(bk->Row(0));
}

void TStockGridModel::SelectLastRowOf(TBK* bk) {
    if (!bk->IsEmpty())
        SetCurRow(bk->Row(bk->Count() - 1));
}

void TStockGridModel::SelectStockNext() {
    TBK* bk = GetCurBK();
    if (!bk)
        return;
    const int i = bk->CurRowIndex();
    if (i < bk->Count() - 1) {
        SetCurRow(bk->Row(i + 1));
        return;
    }
    const int b = IndexOfBK(bk);
    TBK* next = b + 1 < BKCount() ? BK(b + 1) : bk;
    MakeBKCurrent(next);
    SelectFirstRowOf(next);
}

void TStockGridModel::SelectStockPrior() {
    TBK* bk = GetCurBK();
    if (!bk)
        return;
    const int i = bk->CurRowIndex();
    if (i > 0) {
        SetCurRow(bk->Row(i - 1));
        return;
    }
    const int b = IndexOfBK(bk);
    TBK* prior = b > 0 ? BK(b - 1) : bk;
    MakeBKCurrent(prior);
    SelectLastRowOf(prior);
}

TStockMoveResult TStockGridModel::MoveStockDown() {
    return MoveStockBy(+1);
}

TStockMoveResult TStockGridModel::MoveStockUp() {
    return MoveStockBy(-1);
}

// One place down (+1) or up (-1) in the manual order; past the sector's end
// the row moves across to the neighbouring sector.
TStockMoveResult TStockGridModel::MoveStockBy(int step) {
    if (SortActive())
        return TStockMoveResult::RefusedWhileSorted;
    TBK* bk = GetCurBK();
    const int i = bk ? bk->CurRowIndex() : -1;
    if (i < 0)
        return TStockMoveResult::NotMoved;
    const int to = i + step;
    if (to < 0 || to >= bk->Count())
        return MoveStockAcross(step);
    std::swap(bk->FRows[size_t(i)], bk->FRows[size_t(to)]);
    int sn = 0;
    for (const auto& r : bk->FRows)
        r->FSN = ++sn;
    SaveSelfStocks();
    Relayout();
    Repaint();
    return TStockMoveResult::Moved;
}

// The current row leaves its sector: down puts it first in the next sector,
// up puts it last in the previous one. A move that would lose the row is
// refused: the neighbour already holds the security, or the neighbour is a
// fixed sector (refilled from the market and not reloaded).
TStockMoveResult TStockGridModel::MoveStockAcross(int step) {
    TBK* bk = GetCurBK();
    const int i = bk->CurRowIndex();
    const int b = IndexOfBK(bk) + step;
    if (b < 0 || b >= BKCount())
        return TStockMoveResult::NotMoved;
    TBK* target = BK(b);
    if (IsFixBKName(target->BkName()) || target->IndexOf(bk->Row(i)->StockID()) >= 0)
        return TStockMoveResult::NotMoved;
    std::unique_ptr<TRow> row = TakeRow(bk, i);
    // The source keeps a current row next to where the moved one was.
    const int stay = step > 0 ? i - 1 : i;
    if (stay >= 0 && stay < bk->Count())
        bk->Row(stay)->FCurRow = true;
    TRow* moved = row.get();
    if (step > 0)
        PlaceRowFirst(target, std::move(row));
    else
        PlaceRowLast(target, std::move(row));
    for (const auto& r : target->FRows)
        r->FCurRow = r.get() == moved;
    MakeBKCurrent(target);
    SaveSelfStocks();
    Relayout();
    Repaint();
    return TStockMoveResult::Moved;
}
