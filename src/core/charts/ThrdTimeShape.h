#pragma once
// The intraday chart's worker: fetches the one-day or five-day minutes of a
// security, merges the live quote and hands the series to the chart on the
// main thread. Its series outlives each request: a reply without a day leaves
// the previous series, which is delivered again.

#include "core/charts/SeriesLoad.h"
#include "core/charts/TimeData.h"
#include "core/cycle/IdleRequestWorker.h"

#include <functional>
#include <memory>
#include <mutex>

struct TTimeShapeRequest {
    QString StockID;
    QString ShapeType; // "T" or "5"
};

class TThrdTimeShape {
public:
    using TFinishedEvent = std::function<void(const TTimeDataList& list)>;

    explicit TThrdTimeShape(TTextFetch fetch = DefaultMinuteFetch(),
                            TQuoteSource quotes = DefaultQuoteSource(),
                            DetachedThreadCount* inFlight = nullptr);

    // Main thread. A request made while the worker is busy is not made (the
    // chart's timer asks again); false then.
    bool GetData(const QString& vStockID, const QString& vShapType, TFinishedEvent vFinishedEvent);
    bool Busy() const { return FWorker.Busy(); }
    // No result arrives any more.
    void Cancel() { FWorker.Cancel(); }

private:
    struct TState {
        std::mutex lock;
        TTimeDataList list;
    };
    std::shared_ptr<TState> FState;
    TFinishedEvent FOnFinished;
    TIdleRequestWorker<TTimeShapeRequest, std::shared_ptr<const TTimeDataList>> FWorker;
};
