/*
 * Glue between the sector menu entries and the grid model. Each function asks for input where
 * needed and returns true only when the grid reports a change.
 */
#include "ui/dialogs/SectorActions.h"

#include "core/grid/StockGridModel.h"
#include "ui/dialogs/AddType.h"

bool AddBKWithDialog(TStockGridModel& grid, QWidget* parent) {
    const QString name =
        InputBKName(parent, QString(), [&grid](const QString& n) { return grid.CheckBKName(n); });
    // An empty name means the dialog was not accepted, and AddBK is not called.
    return !name.isEmpty() && grid.AddBK(name, true) != nullptr;
}

bool EditBKWithDialog(TStockGridModel& grid, QWidget* parent) {
    TBK* current = grid.GetCurBK();
    if (!current)
        return false;
    const QString name = InputBKName(parent, current->BkName(), [&grid, current](const QString& n) {
        return grid.CheckBKName(n, current);
    });
    // The rename goes ahead only if the sector that was current before the modal dialog is still
    // current afterwards.
    return !name.isEmpty() && grid.GetCurBK() == current && grid.UpdateBKName(name);
}

bool DeleteBKWithDialog(TStockGridModel& grid) {
    TBK* current = grid.GetCurBK();
    return current && grid.DelBK(current, true);
}
