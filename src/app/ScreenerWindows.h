#pragma once
// The window-table factory of the stock screener: the screener window with
// its sector picker, and the commands "ShowStockSelection" and "ShowPools"
// (the pool dialog and, from it, the pool viewer).

#include "app/WindowTable.h"

#include <functional>

std::unique_ptr<QWidget> CreateStockSelection(TWindowContext& context);

// Rebuilds the pool memberships in the background, then the watch list's
// pool tags, then calls `repaint` (the ticker shows the new tags at once, not
// at the next quote cycle). Start-up and the pool dialog.
void StartPoolTagRebuild(QObject* mainContext, std::function<void()> repaint);
