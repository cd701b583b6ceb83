/*
 * Builds the three movement-related windows for the window table; only the movement window uses
 * the context, taking an adder into the ticker grid's current sector made from its grid getter.
 */
#include "app/UnusualWindows.h"

#include "app/PickedStockAdd.h"
#include "ui/boards/Unusual.h"
#include "ui/boards/UnusualSettion.h"
#include "ui/boards/YDDetail.h"

std::unique_ptr<QWidget> CreateUnusual(TWindowContext& context) {
    return std::make_unique<TFUnusual>(AddToCurrentSector(context.Grid));
}

std::unique_ptr<QWidget> CreateUnusualSettion(TWindowContext&) {
    return std::make_unique<TFUnusualSettion>();
}

std::unique_ptr<QWidget> CreateYDDetail(TWindowContext&) {
    return std::make_unique<TFYDDetail>();
}
