#pragma once
// The "板块操作" menu entries of the main window, each one call.

class QWidget;
class TStockGridModel;

// "添加板块": asks for a name and appends the sector. True when one was added.
bool AddBKWithDialog(TStockGridModel& grid, QWidget* parent);
// "编辑板块": asks for a new name of the current sector, starting from its
// name. True when it was renamed.
bool EditBKWithDialog(TStockGridModel& grid, QWidget* parent);
// "删除板块": deletes the current sector; one with rows asks first (the
// grid's ChooseMoveTarget hook, see InstallMoveTargetDialog). True when deleted.
bool DeleteBKWithDialog(TStockGridModel& grid);
