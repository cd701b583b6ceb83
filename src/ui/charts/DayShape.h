#pragma once
// The chart window: one security as the one-day or five-day intraday chart
// or as the daily, weekly or monthly K-line. Both charts live as long as the
// window; the current kind decides which one paints, gets the mouse and is
// fed by its worker. While visible it asks its worker again every 5 seconds;
// hidden, it does nothing.

#include "ui/base/BasAlphaFrm.h"
#include "ui/charts/DayKLineObj.h"
#include "ui/charts/TimeKLineObj.h"

#include <QTimer>
#include <memory>

class QActionGroup;
class QMenu;
struct TChartWorkers;

class TFDayShape : public TFBasAlphaFrm {
    Q_OBJECT
public:
    // `workers` null: the program's (ChartWorkers()); while the program has
    // none (before the start-up made them, after the shut-down freed them)
    // nothing is asked and the window keeps its picture. Both charts start
    // with the settings' font.
    explicit TFDayShape(TChartWorkers* workers = nullptr,
                        std::shared_ptr<const TTextMeasurer> measurer = nullptr);
    // Writes [KLine] ShapType, FQType and Index (the K-line chart writes its
    // range) and saves Para.ini.
    ~TFDayShape() override;

    void ShowTimeMap(const QString& vStockID);
    void ShowKMap(const QString& vStockID, const QString& vShapType = QStringLiteral("D"));
    void RefleshData(const QString& vStockID, const QString& vShapType);

    void RepaintForm(TPaintType vPaintType) override;
    void FontSizeChange() override;
    void FontNameChange() override;

    const QString& StockID() const { return FStockID; }
    const QString& ShapType() const { return FShapType; }
    const QString& FQType() const { return FFQType; }
    const QString& Index() const { return FIndex; }
    TDayKLineObj& ShapeK() { return *FShapeK; }
    TTimeKLineObj& ShapeT() { return *FShapeT; }
    QMenu* PopupMenu() const { return FMenu; }
    // Fills the menu's ticks and enabled items as it is about to show.
    void PopupMenu1Popup();
    // The menu's "刷新F5".
    void Reflesh();
    bool TimerActive() const { return FTimer.isActive(); }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ReleasePictures();
    void BuildMenu();
    void RefleshChart(bool reload = false);
    void OnMinutesReady(const TTimeDataList& list);
    void OnBarsReady(const TDayDataList& list);
    // Whether a series asked for these still is what the window shows.
    bool StillShown(const QString& stockId, const QString& kind, const QString& fq) const;
    void LineTypeChange(const QString& vShapType);
    void AskTimeWorker();
    void AskDayWorker(bool reload);
    void FitCurrentChart();
    bool IsKLine() const;
    bool IsTimeLine() const;
    TChartWorkers* Workers();

    TChartWorkers* FWorkers;
    QString FStockID;
    QString FShapType;
    QString FFQType;
    QString FIndex;
    std::unique_ptr<TDayKLineObj> FShapeK;
    std::unique_ptr<TTimeKLineObj> FShapeT;
    QTimer FTimer;
    QMenu* FMenu = nullptr;
    QActionGroup* FFQGroup = nullptr;
    QActionGroup* FIndexGroup = nullptr;
    QAction* FFQItem = nullptr;
    QAction* FIndexItem = nullptr;
};
