#pragma once
// The overall market view: market mood, six indexes, northbound flows, the
// intraday charts of the Shanghai composite and the Shenzhen component, the
// concept sectors, the securities with the most movements today and the
// day's sector movement messages, composed into one translucent window.
//
// While the window is visible a cycle of the eight feeds runs on the worker
// about every 4 s (the timer waits while a cycle is out); the worker parses
// into a cycle of its own and the window takes it over on the main thread.
// A feed that failed keeps what its block showed.

#include "core/boards/DataRec.h"
#include "core/overview/OverviewRecords.h"
#include "core/overview/OverviewWorker.h"
#include "ui/base/BasAlphaFrm.h"
#include "ui/overview/OverviewLayout.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TInfoBox;
class TQuillGrid;
class TTimeKLineObj;

class TFOverallView : public TFBasAlphaFrm {
    Q_OBJECT
public:
    using TAddToWatchList = std::function<void(const QString& stockId)>;
    // addToWatchList: a double-clicked count row's security goes to the ticker.
    explicit TFOverallView(TAddToWatchList addToWatchList);
    ~TFOverallView() override;

    // Redraws every block from the data it has and the current settings.
    void RepaintForm(TPaintType vPaintType) override;
    void FontSizeChange() override;
    void FontNameChange() override;
    // Composes the eight blocks and shows the result.
    void PaintToForm();
    using TFBasAlphaFrm::PaintToForm;

    // A timer tick: a cycle when visible and none is out.
    void Timer1Timer();

    TInfoBox& InfoBox() { return *FInfoBox; }
    TInfoBox& InfoBox_Idx() { return *FInfoBox_Idx; }
    TInfoBox& InfoBox_AmtWay() { return *FInfoBox_AmtWay; }
    TTimeKLineObj& TimeKLineSH() { return *FTimeKLineSH; }
    TTimeKLineObj& TimeKLineSZ() { return *FTimeKLineSZ; }
    TQuillGrid& BKGrid() { return *FBKGrid; }
    TQuillGrid& BK_YD_Grid() { return *FBK_YD_Grid; }
    TQuillGrid& YDCount_Grid() { return *FYDCount_Grid; }
    const TDataLst& BKData() const { return FBKData; }
    const TDataLst& BK_YD_Data() const { return FBK_YD_Data; }
    const TDataLst& YDCount_Data() const { return FYDCount_Data; }
    const TOverviewLayout& Layout() const { return FLayout; }
    bool RefreshTimerActive() const { return Timer1.isActive(); }
    // Cycles requested and cycles taken over since the window was made.
    int CyclesStarted() const { return FCyclesStarted; }
    int CyclesDone() const { return FCyclesDone; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class TBlock { None, InfoBox, TimeKLineSH, TimeKLineSZ, BKGrid, BK_YD_Grid, YDCount_Grid };

    void BuildViews();
    void BuildCharts();
    void BuildTables();
    void LayOut();
    TOverviewNeeds MeasureNeeds() const;
    void FillBoxes();
    void GetData();
    void OnOverallDataReady(TOverviewCycle cycle);
    void KeepMinimumSize();
    TBlock BlockAt(QPoint pos) const;
    QRect RectOf(TBlock block) const;
    TQuillGrid* GridOf(TBlock block) const;
    TTimeKLineObj* ChartOf(TBlock block) const;
    void YDCountClicked(QMouseEvent* event);
    void BKDoubleClicked();
    void YDCountDoubleClicked();

    TAddToWatchList FAddToWatchList;
    int FFontSize = 9;
    bool FBuilt = false;
    int FCyclesStarted = 0, FCyclesDone = 0;
    TOverviewLayout FLayout;
    // The boxes' last good figures, so a font change rebuilds them at once.
    std::optional<TMarketMood> FMood;
    std::optional<std::vector<TIndexRow>> FIndexes;
    std::optional<TNorthbound> FNorthbound;
    std::unique_ptr<TInfoBox> FInfoBox, FInfoBox_Idx, FInfoBox_AmtWay;
    std::unique_ptr<TTimeKLineObj> FTimeKLineSH, FTimeKLineSZ;
    TDataLst FBKData, FBK_YD_Data, FYDCount_Data;
    std::unique_ptr<TQuillGrid> FBKGrid, FYDCount_Grid, FBK_YD_Grid;
    QTimer Timer1;
    TThrdOverallView FThrdOverallView;
};
