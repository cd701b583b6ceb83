#include "app/InfoWindows.h"

#include "core/grid/StockGridModel.h"
#include "ui/info/NewStock.h"
#include "ui/info/OutIndex.h"

std::function<void(const QString& stockId)> AddToCurrentSector(std::function<TStockGridModel*()> grid) {
    return [grid = std::move(grid)](const QString& stockId) {
        if (TStockGridModel* model = grid ? grid() : nullptr)
            model->AddSelfStock(stockId, model->GetCurBK(), true, -1);
    };
}

std::unique_ptr<QWidget> CreateNewStock(TWindowContext& context) {
    return std::make_unique<TFNewStock>(AddToCurrentSector(context.Grid));
}

std::unique_ptr<QWidget> CreateOutIndex(TWindowContext& context) {
    return std::make_unique<TFOutIndex>(AddToCurrentSector(context.Grid));
}
