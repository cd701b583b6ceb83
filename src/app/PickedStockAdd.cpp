#include "app/PickedStockAdd.h"

#include "core/grid/StockGridModel.h"

#include <QCursor>
#include <QToolTip>

// The pick comes from a double click or a menu item, so the note appears
// at the mouse, where the user is looking.
std::function<void(const QString& stockId)> AddToCurrentSector(std::function<TStockGridModel*()> grid) {
    return [grid = std::move(grid)](const QString& stockId) {
        TStockGridModel* model = grid ? grid() : nullptr;
        QString hint;
        if (model && model->AddToCurrentSector(stockId, &hint) && !hint.isEmpty())
            QToolTip::showText(QCursor::pos(), hint);
    };
}
