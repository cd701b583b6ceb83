// Hit tests and the mouse and key handlers of the ticker grid. Rectangles are
// whole pixels, left and top inclusive, right and bottom exclusive.
#include "ui/ticker/StockGrid.h"

#include <QKeyEvent>
#include <cmath>

namespace {
// The title row's top in pixels; painting draws the title row from the same value 10, so captions
// are hit where they appear.
constexpr int kTitleTop = 10;

// Truncates toward zero, so both edges of a column round the same way: a column at left 10.6 with
// width 40.8 covers x 10 to 50, its right edge 51.4 becoming the exclusive 51.
int Trunc(float x) {
    return int(std::trunc(x));
}

bool InRect(QPoint p, int left, int top, int right, int bottom) {
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}
} // namespace

// ---- hit tests

bool TStockGrid::InTitleRow(QPoint p) const {
    return InRect(p, 0, kTitleTop, WindowWidth(), kTitleTop + RowHeightPx());
}

// Returns the first shown field, in shown order, whose column spans p within the title row, or
// null when the title is hidden or p falls between columns.
TStockField* TStockGrid::CaptionAt(QPoint p) const {
    if (!FModel.ShowTitle())
        return nullptr;
    for (TStockField* f : FModel.FieldList().ShownFields()) {
        const TColumnPlace column = FGeometry.Column(f);
        if (InRect(p, Trunc(column.Left), kTitleTop, Trunc(column.Left + column.Width),
                   kTitleTop + RowHeightPx()))
            return f;
    }
    return nullptr;
}

// Each sector's title strip is one row high from the sector's top; the first sector in list order
// that holds p wins.
TBK* TStockGrid::BKTitleAt(QPoint p) const {
    if (!FModel.ShowBKTitle())
        return nullptr;
    for (const auto& bk : FModel.BKs()) {
        const int top = Trunc(FGeometry.Sector(bk.get()).Top);
        if (InRect(p, 0, top, WindowWidth(), top + RowHeightPx()))
            return bk.get();
    }
    return nullptr;
}

// A sector spans from its truncated top down BKHeight pixels; the first sector in list order that
// holds p wins.
TBK* TStockGrid::BKAreaAt(QPoint p) const {
    for (const auto& bk : FModel.BKs()) {
        const float top = FGeometry.Sector(bk.get()).Top;
        if (InRect(p, 0, Trunc(top), WindowWidth(), Trunc(top + BKHeight(bk.get()))))
            return bk.get();
    }
    return nullptr;
}

TRow* TStockGrid::RowAt(const TBK* bk, QPoint p) const {
    // Rows of a collapsed sector keep their places but are not there to hit.
    if (!bk || !bk->Expand())
        return nullptr;
    for (int i = 0; i < bk->Count(); ++i) {
        const int top = Trunc(FGeometry.RowTop(bk->Row(i)));
        if (InRect(p, 0, top, WindowWidth(), top + RowHeightPx()))
            return bk->Row(i);
    }
    return nullptr;
}

// ---- mouse

void TStockGrid::GridMouseDown(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The middle button only hides the window; buttons other than left and middle are ignored.
    if (button == Qt::MiddleButton) {
        if (FActions.HideWindow)
            FActions.HideWindow();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    TBK* bk = BKAreaAt(p);
    if (!bk)
        return;
    // A left press anywhere in a sector marks it current, even over its title or a gap, before any
    // row is looked for.
    bk->SetCurBK(true);
    TRow* row = RowAt(bk, p);
    if (!row)
        return;
    FModel.SetCurRow(row);
    const QString id = row->StockID();
    // The row becomes current even when no chart can open; Ctrl opens chart kind "T", Shift kind
    // "D", and Ctrl wins when both are held.
    if (!FActions.OpenChart)
        return;
    if (modifiers & Qt::ControlModifier)
        FActions.OpenChart(id, QStringLiteral("T"));
    else if (modifiers & Qt::ShiftModifier)
        FActions.OpenChart(id, QStringLiteral("D"));
}

void TStockGrid::GridDblClick(QPoint p) {
    // Checked in this order: title row, sector title, row. A double click in the title row but
    // outside every caption ends here.
    if (FModel.ShowTitle() && InTitleRow(p)) {
        if (const TStockField* f = CaptionAt(p))
            FModel.ClickOrderField(f->FieldCode);
        return;
    }
    if (TBK* bk = BKTitleAt(p)) {
        bk->SetExpand(!bk->Expand());
        return;
    }
    const TRow* row = RowAt(BKAreaAt(p), p);
    if (row && FActions.OpenDetail)
        FActions.OpenDetail(row->StockID());
}

// ---- keys

bool TStockGrid::GridKeyDown(const QKeyEvent& event) {
    return GridKeyDown(event.key(), event.modifiers());
}

bool TStockGrid::GridKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    return RowKeyDown(key, ctrl, shift);
}

void TStockGrid::ReportMove(TStockMoveResult result) {
    if (result == TStockMoveResult::RefusedWhileSorted && FActions.ShowInfo)
        FActions.ShowInfo(TStockGridModel::MoveRefusedWhileSortedText());
}

// Moving sectors and rows, and the current row.
bool TStockGrid::RowKeyDown(int key, bool ctrl, bool shift) {
    // Only Up and Down are handled, always returning true; Shift moves the sector, else Ctrl moves
    // the row, else the current row steps.
    const bool up = key == Qt::Key_Up;
    if (!up && key != Qt::Key_Down)
        return false;
    if (shift)
        up ? FModel.MoveBKUp() : FModel.MoveBKDown();
    else if (ctrl)
        ReportMove(up ? FModel.MoveStockUp() : FModel.MoveStockDown());
    else
        up ? FModel.SelectStockPrior() : FModel.SelectStockNext();
    return true;
}
