/*
 * Runs minute loads on a TIdleRequestWorker. Each result is a const copy of the series held in
 * TState, handed to the event on the main thread.
 */
#include "core/charts/ThrdTimeShape.h"

TThrdTimeShape::TThrdTimeShape(TTextFetch fetch, TQuoteSource quotes, DetachedThreadCount* inFlight)
    : FState(std::make_shared<TState>()),
      FWorker(
          QStringLiteral("TThrdTimeShape"),
          [state = FState, fetch = std::move(fetch), quotes = std::move(quotes)](const TTimeShapeRequest& r) {
              // One series for every request: a stale thread finishing late waits here.
              std::lock_guard lock(state->lock);
              LoadTimeSeries(state->list, r.StockID, r.ShapeType, fetch, quotes);
              // The series is delivered whether or not the load parsed a day, so a failed reply
              // resends the previous series.
              return std::make_shared<const TTimeDataList>(state->list);
          },
          [this](const TTimeShapeRequest&, std::shared_ptr<const TTimeDataList> list) {
              if (FOnFinished && list)
                  FOnFinished(*list);
          },
          inFlight) {}

bool TThrdTimeShape::GetData(const QString& vStockID, const QString& vShapType,
                             TFinishedEvent vFinishedEvent) {
    if (FWorker.Busy())
        return false;
    // The event is replaced only when a request is actually posted.
    FOnFinished = std::move(vFinishedEvent);
    FWorker.Post({vStockID, vShapType});
    return true;
}
