#pragma once
// The live quote of one security for a chart worker: a copy of the watch
// list's record taken under the list's lock (the quote cycle writes the
// record meanwhile), or a one-shot lookup when the list does not hold it.

#include "core/quote/StockRec.h"

#include <memory>

std::unique_ptr<TStockRec> CopyQuoteRecord(const QString& stockId);
