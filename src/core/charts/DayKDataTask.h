#pragma once
// The background refresh of one bar cache file, run by the task queue.

#include "core/charts/KLineDownload.h"
#include "core/tasks/TaskObj.h"

class TStockGridModel;

// Para: {"StockID": ..., "FQType": ..., "ShapeType": ...}.
class TDayKDataTask final : public TTaskObj {
public:
    explicit TDayKDataTask(QString vPara, TBarFetch fetch = DefaultBarFetch());
    // Downloads into a list of its own, which refreshes the cache file. A
    // failed save is thrown, for the queue to report.
    void Execute(const QString& vData) override;

private:
    TBarFetch FFetch;
};

QString DayKDataTaskPara(const QString& vFQType, const QString& vShapeType, const QString& vStockID);
// Queues one task on the program's task queue; false when there is none.
bool AddDayKDataTask(const QString& vFQType, const QString& vShapeType, const QString& vStockID);
// A security added to the watch list gets three: "D" nofq, "W" qfq, "M" hfq.
void QueueBarPrefetch(const QString& vStockID);
// Connects the grid's "security added" hook to QueueBarPrefetch.
void ConnectBarPrefetch(TStockGridModel& grid);
