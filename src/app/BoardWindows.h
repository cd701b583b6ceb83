#pragma once
// The window-table factories of the sector ranking, sector members and
// A-share ranking windows.

#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateBKStocks(TWindowContext& context);
std::unique_ptr<QWidget> CreateBanKuai(TWindowContext& context);
std::unique_ptr<QWidget> CreateAList(TWindowContext& context);
