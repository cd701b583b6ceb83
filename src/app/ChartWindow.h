#pragma once
// The window-table factory of the chart window. It offers the openers
// "ShowTimeMap" (the one-day intraday chart) and "ShowKMap" (the daily K-line).

#include "app/WindowTable.h"

std::unique_ptr<QWidget> CreateDayShape(TWindowContext& context);
