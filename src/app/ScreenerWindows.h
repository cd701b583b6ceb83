#pragma once
// The window-table factory of the stock screener: the screener window with
// its sector picker, and the commands "ShowStockSelection" and "ShowPools"
// (the pool dialog and, from it, the pool viewer).

#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateStockSelection(TWindowContext& context);

// Rebuilds the pool memberships in the background and then the watch
// list's pool tags (start-up, pool dialog).
void StartPoolTagRebuild(QObject* mainContext);
