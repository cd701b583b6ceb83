#pragma once
// A blocking one-shot quote lookup of one security, for windows and the
// start-up when the security is not in the watch list.

#include "core/quote/StockRec.h"

#include <QString>
#include <memory>

// Fetches the real-time quote of id with a plain client (no proxy, no
// User-Agent) and decodes it into a new record that the caller owns. The
// steps are traced in the run log ("GetStockInfo1".."GetStockInfo6", the
// address after "GetStockInfo3:", a failure after "GetStockInfo4:"); nothing
// is reported to the main window. A security the server does not know gives
// a record with its "-" defaults.
std::unique_ptr<TStockRec> GetStockInfo(const QString& id);
