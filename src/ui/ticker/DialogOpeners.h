#pragma once
// The main window reaches the sector dialogs through its environment;
// start-up fills them in with these:
//   auto grid = [&startup] { return startup.Main()->GridModel(); };
//   env.AskBKName = SectorNameAsker(grid);
//   env.ChooseMoveTarget = MoveTargetChooser(grid);
// The grid model is made after the openers are set, so it is reached
// through a getter.

#include "core/grid/StockGridModel.h"

#include <QString>
#include <functional>

using TGridModelGetter = std::function<TStockGridModel*()>;

// The sector name dialog, checked against the grid's names. A start text
// that is the current sector's name asks for a new name of that sector, so
// keeping the name is allowed; any other start text asks for a new sector.
std::function<QString(const QString& initial)> SectorNameAsker(TGridModelGetter grid);
// The delete-sector dialog for a sector that still has rows.
std::function<TMoveBKChoice(TBK* bk, const QString& stockIds)> MoveTargetChooser(TGridModelGetter grid);
