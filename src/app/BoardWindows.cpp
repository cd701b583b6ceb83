/*
 * Factories that build the sector ranking, sector members and A-share ranking windows for the
 * window table. The members and A-share windows get AddToCurrentSector bound to the context's
 * grid. The ranking window gets a lookup that finds the members window through Openers only when
 * called.
 */
#include "app/BoardWindows.h"

#include "app/PickedStockAdd.h"
#include "ui/base/Openers.h"
#include "ui/boards/AList.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/BanKuai.h"

std::unique_ptr<QWidget> CreateBKStocks(TWindowContext& context) {
    return std::make_unique<TFBKStocks>(AddToCurrentSector(context.Grid));
}

std::unique_ptr<QWidget> CreateBanKuai(TWindowContext&) {
    // The members window comes after the ranking in the start-up order.
    return std::make_unique<TFBanKuai>(TFBanKuai::TMembersLookup(
        [] { return qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks"))); }));
}

std::unique_ptr<QWidget> CreateAList(TWindowContext& context) {
    return std::make_unique<TFAList>(AddToCurrentSector(context.Grid));
}
