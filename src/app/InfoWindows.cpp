#include "app/InfoWindows.h"

#include "core/grid/StockGridModel.h"
#include "ui/info/NewStock.h"
#include "ui/info/OutIndex.h"

namespace {
// A picked security goes into the ticker grid's current sector; with none,
// the grid itself decides ("我的板块" or nowhere).
std::function<void(const QString&)> AddToCurrentSector(TWindowContext& context) {
    return [grid = context.Grid](const QString& stockId) {
        if (TStockGridModel* model = grid ? grid() : nullptr)
            model->AddSelfStock(stockId, model->GetCurBK(), true, -1);
    };
}
} // namespace

std::unique_ptr<QWidget> CreateNewStock(TWindowContext& context) {
    return std::make_unique<TFNewStock>(AddToCurrentSector(context));
}

std::unique_ptr<QWidget> CreateOutIndex(TWindowContext& context) {
    return std::make_unique<TFOutIndex>(AddToCurrentSector(context));
}
