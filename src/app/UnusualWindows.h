#pragma once
// The window-table factories of the movement window, its movement types
// dialog and the all-day window.

#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateUnusual(TWindowContext& context);
std::unique_ptr<QWidget> CreateUnusualSettion(TWindowContext& context);
std::unique_ptr<QWidget> CreateYDDetail(TWindowContext& context);
