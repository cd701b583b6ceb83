/*
 * Runs bar loads on a TIdleRequestWorker and hands each good result to the main thread. The worker
 * thread works on TState's list under its mutex. The result is a const copy, so the main thread's
 * FBarList never shares storage with it.
 */
#include "core/charts/ThrdDayShape.h"

#include "core/log/RunLog.h"

#include <exception>

namespace {
const char* const kLoadTag = "TThrdDayShape-LoadData";

std::shared_ptr<const TDayDataList> LoadData(TDayDataList& list, const TDayShapeRequest& r,
                                             const TBarFetch& fetch, const TQuoteSource& quotes) {
    QString error;
    try {
        if (LoadBarSeries(list, r.StockID, r.ShapeType, r.FQType, error, fetch, quotes))
            return std::make_shared<const TDayDataList>(list);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    WriteLog(QString::fromUtf8(kLoadTag) + QLatin1Char(':') + error);
    return nullptr;
}
} // namespace

TThrdDayShape::TThrdDayShape(TDayDataList& barList, TBarFetch fetch, TQuoteSource quotes,
                             DetachedThreadCount* inFlight)
    : FState(std::make_shared<TState>()), FBarList(barList),
      FWorker(
          QStringLiteral("TThrdDayShape"),
          [state = FState, fetch = std::move(fetch), quotes = std::move(quotes)](const TDayShapeRequest& r) {
              std::lock_guard lock(state->lock);
              if (r.Reload)
                  state->list.DataKey.clear();
              return LoadData(state->list, r, fetch, quotes);
          },
          [this](const TDayShapeRequest&, std::shared_ptr<const TDayDataList> list) {
              if (!list)
                  return;
              FBarList = *list;
              if (FOnFinished)
                  FOnFinished(FBarList);
          },
          inFlight) {}

bool TThrdDayShape::GetData(const QString& vStockCID, const QString& vShapeType, const QString& vFQType,
                            TFinishedEvent vFinishedEvent, bool vReload) {
    if (FWorker.Busy())
        return false;
    FOnFinished = std::move(vFinishedEvent);
    FWorker.Post({vStockCID, vShapeType, vFQType, vReload});
    return true;
}
