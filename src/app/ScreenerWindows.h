#pragma once
// The window-table factories of the stock screener: the screener window
// with the commands "ShowStockSelection" and "ShowPools" (the pool dialog
// and, from it, the pool viewer), and its sector picker, made after it.

#include "app/WindowTable.h"

#include <functional>

std::unique_ptr<QWidget> CreateStockSelection(TWindowContext& context);
std::unique_ptr<QWidget> CreateBKSelecttion(TWindowContext& context);

// Rebuilds the pool memberships in the background, then the watch list's
// pool tags, then calls `repaint` (the ticker shows the new tags at once, not
// at the next quote cycle). Start-up and the pool dialog.
void StartPoolTagRebuild(QObject* mainContext, std::function<void()> repaint);
