#pragma once
// The columns of the overall view's three tables: the concept sectors, the
// securities with the most movements today, and the sector movement messages.
// None has a previous-close column and none a service sort key: the rows
// come sorted.

#include "core/boards/BoardColumns.h"

#include <vector>

const std::vector<TBoardColumn>& OverviewSectorColumns();
const std::vector<TBoardColumn>& OverviewCountColumns();
const std::vector<TBoardColumn>& OverviewMessageColumns();
