#include "app/BoardWindows.h"

#include "core/grid/StockGridModel.h"
#include "ui/base/Openers.h"
#include "ui/boards/AList.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/BanKuai.h"

namespace {
// A security from a board goes into the ticker grid's current sector.
TStockRowActions::TAddToWatchList AddToWatchList(TWindowContext& context) {
    return [grid = context.Grid](const QString& stockId) {
        if (TStockGridModel* model = grid ? grid() : nullptr)
            model->AddSelfStock(stockId, model->GetCurBK(), true, -1);
    };
}
} // namespace

std::unique_ptr<QWidget> CreateBKStocks(TWindowContext& context) {
    return std::make_unique<TFBKStocks>(AddToWatchList(context));
}

std::unique_ptr<QWidget> CreateBanKuai(TWindowContext&) {
    return std::make_unique<TFBanKuai>(
        qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks"))));
}

std::unique_ptr<QWidget> CreateAList(TWindowContext& context) {
    return std::make_unique<TFAList>(AddToWatchList(context));
}
