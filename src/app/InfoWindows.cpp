/*
 * Builds the new-listings and outside-index picker windows for the window table, each given
 * AddToCurrentSector of the context's grid.
 */
#include "app/InfoWindows.h"

#include "ui/info/NewStock.h"
#include "ui/info/OutIndex.h"

std::unique_ptr<QWidget> CreateNewStock(TWindowContext& context) {
    return std::make_unique<TFNewStock>(AddToCurrentSector(context.Grid));
}

std::unique_ptr<QWidget> CreateOutIndex(TWindowContext& context) {
    return std::make_unique<TFOutIndex>(AddToCurrentSector(context.Grid));
}
