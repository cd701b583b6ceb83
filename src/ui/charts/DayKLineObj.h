#pragma once
// The K-line chart: candles with five moving averages (and, when switched on,
// the Bollinger band) over a price pane, a date axis, one lower pane (volume,
// MACD, KDJ or RSI), scales on both sides, the header, the kind tabs, the
// moving-average row and the roll bar. Like the
// intraday chart it paints into two ARGB images and hands the top layer to
// its owner through OnPush.

#include "core/charts/DayData.h"
#include "ui/base/PaintType.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/DayKLineLayout.h"
#include "ui/charts/RollBar.h"

#include <QFont>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class TIniPara;
class TTextMeasurer;

class TDayKLineObj {
public:
    explicit TDayKLineObj(const QImage& barBmp, std::shared_ptr<const TTextMeasurer> measurer = nullptr);
    // Writes the roll bar's range to config.ini [KLine] unless SaveRangeOnDestroy is off.
    ~TDayKLineObj();
    TDayKLineObj(const TDayKLineObj&) = delete;
    TDayKLineObj& operator=(const TDayKLineObj&) = delete;

    // Copies the bars and the list's TotalV: the chart never reads the
    // worker's list afterwards.
    void AllDataChange(const TDayDataList& vDayDataLst);
    void DayRangeChange(int vFromDay, int vEndDay);
    const QString& IndexType() const { return FIndex; }
    void SetIndexType(const QString& index);
    void SetRecBorder(const QRect& rec);
    QRect RecBorder() const { return FRecBorder; }
    void SetFontSize(int size);
    void SetFontName(const QString& name);
    const QFont& Font() const { return FFont; }
    void Repaint(TPaintType vPaintType);
    bool Design() const { return FDesign; }
    void SetDesign(bool on);
    void DblClick();
    void MouseDown(Qt::MouseButton button, int X, int Y);
    void MouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void MouseUp(Qt::MouseButton button, int X, int Y);

    void IniParaToKLinePara(const TIniPara& para);
    void KlineParaToIniPara(TIniPara& para) const;
    void SetStyle(const TChartStyle& style) { FStyle = style; }

    const QImage& Bmp() const { return FBmp; }
    const QImage& TopBmp() const { return FTopBmp; }
    // A hidden window's chart keeps no pictures; the next paint makes them.
    void ReleaseBitmaps() {
        FBmp = FTopBmp = QImage();
        FRollBar.ReleaseBitmap();
    }
    QImage PushedImage() const;
    TRollBar& RollBar() { return FRollBar; }
    const QRect& RecRollBar() const { return FR.RollBar; }
    const TDayKLineRects& Rects() const { return FR; }
    const TDayDataList& DayDataLst() const { return FDayDataLst; }
    const QString& ShapType() const { return FShapType; }
    void SetShapType(const QString& kind);
    const QString& OldSelDay() const { return FOldSelDay; }
    const QString& BlockPos() const { return FBlockPos; }

    bool FShowBasInfo = true, FShowLineType = true, FShowMAInfo = true, FShowDay = true, FShowLMark = true,
         FShowRMark = true, FShowClientV = true, FShowRollBar = true;
    bool FShowBoll = false;
    bool FCanDesign = true;
    int FMa5Color = 0x916342, FMa10Color = 0xC6667B, FMa20Color = 0xA449A3, FMa30Color = 0xA980FF,
        FMa60Color = 0xE8A200;
    bool FPaintToParentForm = true;
    bool SaveRangeOnDestroy = true;

    std::function<void(const QImage&)> OnPush;
    // Asked before each paint. False: the chart is not on show (its window
    // is hidden or shows the other chart), so it draws nothing and keeps no
    // pictures; the next push draws it. Unset: always on show.
    std::function<bool()> OnShow;
    std::function<void(Qt::CursorShape)> OnCursor;
    std::function<void(const QString&)> OnLineTypeChange;

    void PaintAll();
    void PaintTop();

private:
    void CalRect();
    void CalAllItem();
    void NewBitmaps();
    void PaintHeader(QPainter& p);
    void PaintMAInfo(QPainter& p);
    void PaintCandles(QPainter& p);
    void PaintAverages(QPainter& p);
    void PaintBoll(QPainter& p);
    void PaintPriceGrid(QPainter& p);
    void PaintDateGrid(QPainter& p);
    void PaintLowerPane(QPainter& p);
    void PaintVolumeScale(QPainter& p);
    void PaintRsi(QPainter& p);
    void PaintRsiScale(QPainter& p);
    void PaintCursor(QPainter& p, const TDayData& bar);
    void PaintReadOut(QPainter& p, const TDayData& bar);
    struct TReadOutRow {
        QString Text;
        QColor Colour;
    };
    // The band's rows when it is drawn, the RSI rows with the RSI pane.
    std::vector<TReadOutRow> IndicatorReadOut(const TDayData& bar, int decimals) const;
    QColor BarColour(const TDayData& bar) const;
    void Push();

    std::shared_ptr<const TTextMeasurer> FMeasurer;
    TDayDataList FDayDataLst;
    QImage FBmp, FTopBmp;
    TRollBar FRollBar;
    QFont FFont;
    int FFontSize = 9;
    QString FFontName = QStringLiteral("Tahoma");
    TChartStyle FStyle;
    QString FShapType = QStringLiteral("D");
    QRect FRecBorder{0, 0, 20, 18};
    QRect FRec{1, 1, 18, 16};
    TDayKLineRects FR;
    bool FPainting = false;
    QString FIndex = QStringLiteral("Vol");
    bool FDesign = false;
    QString FOldSelDay;
    QString FBlockPos = QStringLiteral("L");
    QPoint FMouse{-1, -1};
    int FRangeStart = 0, FRangeEnd = 99;
};

// The band's lines and the RSI lines, #RRGGBB.
inline constexpr int kBollUpColour = 0xF08C00, kBollMidColour = 0x6A5ACD, kBollDnColour = 0x008B8B;
inline constexpr int kRsi6Colour = 0xEC8768, kRsi12Colour = 0x5193FF, kRsi24Colour = 0x176E17;

// The cardinal-spline path through the points, as the chart draws its curves.
class QPainterPath;
QPainterPath CardinalSpline(const QPolygon& points, double tension = 0.5);
