#pragma once
// The columns of the movement table. The window adds them to its table; the
// command prints the visible ones, so both show the same rows.

#include "core/boards/BoardColumns.h"

#include <vector>

// "PoolTag" is visible only when usePool is on; "StockID" is hidden.
std::vector<TBoardColumn> UnusualColumns(bool usePool);
