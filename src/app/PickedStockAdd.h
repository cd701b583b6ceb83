#pragma once
// One rule for every window that adds a picked security to the ticker grid
// (sector members, A-share ranking, movements, new listings, outside
// indexes): the grid's current sector, except that a fixed sector, whose
// rows are replaced at each refill, sends the security to a user sector and
// says where, as the search dialog does.

#include <QString>
#include <functional>

class TStockGridModel;

// With no current sector the grid decides ("我的板块", or nowhere).
std::function<void(const QString& stockId)> AddToCurrentSector(std::function<TStockGridModel*()> grid);
