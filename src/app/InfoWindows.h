#pragma once
// The window-table factories of the new-listings and outside-index pickers.

#include "app/PickedStockAdd.h"
#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateNewStock(TWindowContext& context);
std::unique_ptr<QWidget> CreateOutIndex(TWindowContext& context);
