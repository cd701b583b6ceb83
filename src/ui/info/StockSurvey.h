#pragma once
// The company survey TFStockSurvey ("个股概况"): one white page about one
// Shanghai or Shenzhen security, eight areas from top to bottom — summary,
// labels, sector strip, report period, twelve indicators, four per-share
// indicators, events, and the revenue/profit chart with its two radio
// groups. Six fetches fill them off the main thread, each on its own worker;
// every refresh has a generation, and a reply of an older generation is
// dropped, so a late reply never paints over the newer security. The
// window's height follows its areas.

#include "core/boards/DataRec.h"
#include "core/cycle/IdleRequestWorker.h"
#include "core/info/StockSurveyChart.h"
#include "core/info/StockSurveyFetch.h"
#include "ui/base/Bas.h"
#include "ui/info/SurveyAreas.h"

#include <QImage>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class TSurveyArea;

class TFStockSurvey : public TFBas {
    Q_OBJECT
public:
    // openSector shows a sector's members (the double-click on the strip);
    // text is measured with `measurer`, the font engine when none is given.
    explicit TFStockSurvey(std::function<void(const QString& code, const QString& name)> openSector = {},
                           std::shared_ptr<const TWrappingTextMeasurer> measurer = nullptr);
    ~TFStockSurvey() override;

    // A security id such as sh600000: load it and show the window.
    void ShowStockSurvey(const QString& id);
    void RefleshAllData();

    // What the areas show, for tests.
    QString StockID() const { return FStockID; }
    QString Indicator(const QString& label) const;
    const QImage& AreaImage(int area) const; // 0 title, 1 labels, 2 sectors, 3 events, 4 chart
    int BKFirst() const { return FBKdx; }
    bool BKOverWide() const { return FOverWide; }
    int SectorCount() const { return FBKLst.Count(); }
    QString TitleText() const { return FTitle; }
    int EventCount() const { return FEvents.size(); }
    int BarCount() const { return FLastChart.Bars.size(); }
    quint64 Generation() const { return FGeneration; }
    // Clicks on the sector strip at x (the arrows), and a double-click at a point.
    void ClickBKStrip(int x);
    void DoubleClickBKStrip(QPoint at);
    void SetChartKind(int timeType, int valueType);

    // The text of a reply that arrives for generation `generation`; older
    // generations are dropped. Public so a test can hand a late reply in.
    void ShowTitle(quint64 generation, std::optional<QString> text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TRequest {
        quint64 Generation = 0;
        TSurveyTarget Target;
        QString StockID;
        QString StockName;
        int TimeType = 2;
        int ValueType = 0;
    };
    void BuildPage();
    void ClearImages();
    void RequestIncome();
    void ShowLabels(quint64 generation, std::optional<QList<TSurveyLabel>> labels);
    void ShowBKList(quint64 generation, std::optional<TDataLst> sectors);
    void ShowBasic(quint64 generation, QList<TSurveyBasicItem> items);
    void ShowEvents(quint64 generation, std::optional<QList<TSurveyEvent>> events);
    void ShowIncomeMap(quint64 generation, std::optional<QList<TMapCol>> cols);
    void PaintTitle();
    void PaintLabels();
    void PaintBKList();
    void PaintEvents();
    void PaintIncomeMap();
    void FitFormHeight();
    void BlankIndicators();
    TRequest Request() const;
    TSurveyText Text() const;

    std::function<void(const QString&, const QString&)> FOpenSector;
    std::shared_ptr<const TWrappingTextMeasurer> FMeasurer;
    QString FStockID, FStockName;
    TSurveyTarget FTarget;
    quint64 FGeneration = 0;
    int FRowH = 18;
    int FBKdx = 0;
    bool FOverWide = false;
    QString FTitle;
    QList<TSurveyLabel> FLabels;
    TDataLst FBKLst;
    QList<TSurveyEvent> FEvents;
    QList<TMapCol> FChart;
    TIncomeMapLayout FLastChart;
    TSurveyArea *FTitleArea, *FLabelArea, *FBKArea, *FEventArea, *FMapArea;
    QLabel* FTime = nullptr;
    QMap<QString, QLabel*> FIndicators;
    QButtonGroup *FTimeType = nullptr, *FValueType = nullptr;
    QPoint FDragOffset;
    bool FDragging = false;

    TIdleRequestWorker<TRequest, std::pair<QString, std::optional<QString>>> FTitleWorker;
    TIdleRequestWorker<TRequest, std::optional<QList<TSurveyLabel>>> FLabelWorker;
    TIdleRequestWorker<TRequest, std::optional<TDataLst>> FBKWorker;
    TIdleRequestWorker<TRequest, QList<TSurveyBasicItem>> FBasicWorker;
    TIdleRequestWorker<TRequest, std::optional<QList<TSurveyEvent>>> FEventWorker;
    TIdleRequestWorker<TRequest, std::optional<QList<TMapCol>>> FIncomeWorker;
};
