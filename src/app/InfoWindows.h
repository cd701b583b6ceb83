#pragma once
// The window-table factories of the new-listings and outside-index pickers.

#include "app/WindowTable.h"

// What the pickers do with a picked security: it goes into the ticker grid's
// current sector; with none, the grid decides ("我的板块", or nowhere).
std::function<void(const QString& stockId)> AddToCurrentSector(std::function<TStockGridModel*()> grid);

std::unique_ptr<QWidget> CreateNewStock(TWindowContext& context);
std::unique_ptr<QWidget> CreateOutIndex(TWindowContext& context);
