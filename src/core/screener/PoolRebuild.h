#pragma once
// Rebuilding the three pools' memberships from StockPoolPara.ini: every
// defined pool's screen is run (every page), the new membership is swapped
// in whole, and a pool whose query fails keeps its old members. Undefined
// pools (no condition, or one that does not pass the checks) are skipped.

#include "core/pools/PoolStockList.h"
#include "core/screener/StockPoolPara.h"

#include <QObject>
#include <functional>

// Runs the screens (blocking) and returns the new membership; `current` gives
// the old members of a pool whose query fails. Each failure is one log line.
QList<TPoolStock> BuildPoolMembership(const TStockPoolPara& para, const TPoolStockLst& current);

// The whole rebuild on the calling thread: with `usePool` off the list is
// emptied, otherwise it is rebuilt from the file.
void RefleshPoolStocks(bool usePool);

// The same on a worker thread that shut-down stops; `done` then runs on
// mainContext's thread (repaint the tags there). A rebuild started later
// wins: an older one that finishes after it does not swap its list in.
void StartPoolRebuild(QObject* mainContext, bool usePool, std::function<void()> done = {});
