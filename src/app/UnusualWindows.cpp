#include "app/UnusualWindows.h"

#include "core/grid/StockGridModel.h"
#include "ui/boards/Unusual.h"
#include "ui/boards/YDDetail.h"

std::unique_ptr<QWidget> CreateUnusual(TWindowContext& context) {
    // A security from the feed goes into the ticker grid's current sector.
    return std::make_unique<TFUnusual>([grid = context.Grid](const QString& stockId) {
        if (TStockGridModel* model = grid ? grid() : nullptr)
            model->AddSelfStock(stockId, model->GetCurBK(), true, -1);
    });
}

std::unique_ptr<QWidget> CreateYDDetail(TWindowContext&) {
    return std::make_unique<TFYDDetail>();
}
