// The fixed "yesterday" sectors, filled from the downloaded member list.
#include "core/grid/StockGridModel.h"

#include "core/settings/Settings.h"

void TStockGridModel::FillFixBK(const QString& name, const TFixBKLst& source) {
    const bool wasLoading = FLoading;
    SetLoading(true);
    TBK* bk = GetBk(name);
    if (!bk) {
        bk = AddBK(name, false);
        if (bk)
            bk->SetCurBK(false);
    }
    if (bk) {
        bk->DelAllStocks();
        const int limit = Settings()->ShowFixStockCount;
        int added = 0;
        for (const TFixBK& entry : source) {
            if (entry.BKName != name || !AddSelfStock(entry.StockID, bk, true, -1))
                continue;
            // The entry that passes the limit is still shown.
            if (++added > limit)
                break;
        }
        SaveSelfStocks();
    }
    SetLoading(wasLoading);
}

void TStockGridModel::ShowFixBK(const QString& name, const TFixBKLst& source) {
    if (!GetBk(name))
        AddBK(name, true);
    FillFixBK(name, source);
}
