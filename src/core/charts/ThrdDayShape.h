#pragma once
// The K-line chart's worker. Each request runs one load cycle: the history
// is downloaded (through the cache) only when the series changed, then
// today's bar is taken from the live quote and the indicators recomputed.
// The result is installed in the program-wide bar list on the main thread
// before the chart's event sees it. A cycle that ends with no bars is
// logged ("TThrdDayShape-LoadData") and raises no event, so the chart keeps
// its previous picture.

#include "core/charts/DayData.h"
#include "core/charts/SeriesLoad.h"
#include "core/cycle/IdleRequestWorker.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct TDayShapeRequest {
    QString StockID;
    QString ShapeType; // "D", "W" or "M"
    QString FQType;    // "nofq", "qfq" or "hfq"
    // Load the series again even when the worker holds it (the chart's
    // refresh); the cache file is replaced only by a good download.
    bool Reload = false;
};

class TThrdDayShape {
public:
    using TFinishedEvent = std::function<void(const TDayDataList& list)>;

    // barList: the program-wide bar list, written on the main thread only.
    explicit TThrdDayShape(TDayDataList& barList, TBarFetch fetch = DefaultBarFetch(),
                           TQuoteSource quotes = DefaultQuoteSource(),
                           DetachedThreadCount* inFlight = nullptr);

    // Main thread; false (and nothing asked) while a cycle runs.
    bool GetData(const QString& vStockCID, const QString& vShapeType, const QString& vFQType,
                 TFinishedEvent vFinishedEvent, bool vReload = false);
    bool Busy() const { return FWorker.Busy(); }
    void Cancel() { FWorker.Cancel(); }
    static QString GetDataKey(const TDayShapeRequest& r) {
        return BarDataKey(r.StockID, r.ShapeType, r.FQType);
    }

private:
    struct TState {
        std::mutex lock;
        TDayDataList list; // the worker's copy of the series between cycles
    };
    std::shared_ptr<TState> FState;
    TDayDataList& FBarList;
    TFinishedEvent FOnFinished;
    TIdleRequestWorker<TDayShapeRequest, std::shared_ptr<const TDayDataList>> FWorker;
};
