/*
 * Packs a security ID, an adjustment type and a bar kind into a compact JSON parameter string, and
 * queues a task that runs on the task queue. The task parses the string back and downloads those
 * bars into a list of its own through the fetch it was built with. AddDayKDataTask does nothing
 * when no queue exists, and ConnectBarPrefetch makes each stock added to the grid queue three such
 * tasks.
 */
#include "core/charts/DayKDataTask.h"

#include "core/charts/DayData.h"
#include "core/grid/StockGridModel.h"
#include "core/tasks/ThrdTaskDo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

TDayKDataTask::TDayKDataTask(QString vPara, TBarFetch fetch)
    : TTaskObj(nullptr, std::move(vPara)), FFetch(std::move(fetch)) {}

void TDayKDataTask::Execute(const QString& vData) {
    TTaskObj::Execute(vData);
    const QJsonDocument doc = QJsonDocument::fromJson(FPara.toUtf8());
    // A parameter that is not a JSON object does nothing and reports no error.
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    TDayDataList list;
    const TBarDownload r = DownLoadDayLineData(o.value(QLatin1String("StockID")).toString(),
                                               o.value(QLatin1String("FQType")).toString(),
                                               o.value(QLatin1String("ShapeType")).toString(), list, FFetch);
    // Only a save error becomes an exception; the downloaded bars go away with the local list.
    if (!r.saveError.isEmpty())
        throw std::runtime_error(r.saveError.toStdString());
}

QString DayKDataTaskPara(const QString& vFQType, const QString& vShapeType, const QString& vStockID) {
    QJsonObject o;
    o.insert(QStringLiteral("StockID"), vStockID);
    o.insert(QStringLiteral("FQType"), vFQType);
    o.insert(QStringLiteral("ShapeType"), vShapeType);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool AddDayKDataTask(const QString& vFQType, const QString& vShapeType, const QString& vStockID) {
    TThrdTaskDo* queue = TaskQueue();
    // Without a queue nothing is queued, and QueueBarPrefetch ignores the false.
    if (!queue)
        return false;
    queue->AddTask(std::make_unique<TDayKDataTask>(DayKDataTaskPara(vFQType, vShapeType, vStockID)));
    return true;
}

void QueueBarPrefetch(const QString& vStockID) {
    AddDayKDataTask(QStringLiteral("nofq"), QStringLiteral("D"), vStockID);
    AddDayKDataTask(QStringLiteral("qfq"), QStringLiteral("W"), vStockID);
    AddDayKDataTask(QStringLiteral("hfq"), QStringLiteral("M"), vStockID);
}

void ConnectBarPrefetch(TStockGridModel& grid) {
    grid.Hooks().StockAdded = [](const QString& id) { QueueBarPrefetch(id); };
}
