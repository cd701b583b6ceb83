#pragma once
// The intraday chart: one day ("T") or five days ("5") of minutes as a price
// line and an average line over a price pane symmetric about the previous
// close, a volume pane, the scales, the time axis, the header and the tabs.
// It is no widget: it paints into two ARGB images (the chart and the cursor's
// top layer) and hands the composed top layer to its owner through OnPush.

#include "core/charts/TimeData.h"
#include "ui/base/PaintType.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/TimeKLineLayout.h"

#include <QFont>
#include <QImage>
#include <functional>
#include <memory>

class TIniPara;
class TTextMeasurer;

class TTimeKLineObj {
public:
    explicit TTimeKLineObj(std::shared_ptr<const TTextMeasurer> measurer = nullptr);

    void AllDataChange(const TTimeDataList& vData);
    QRect BorderRec() const { return QRect(FLeft, FTop, FRecBorder.width(), FRecBorder.height()); }
    void SetBorderRec(const QRect& rec);
    void RefleshSize(const QRect& rec) { SetBorderRec(rec); }
    void RePaint(TPaintType vPaintType);
    void SetFontSize(int size);
    void SetFontName(const QString& name);
    const QFont& Font() const { return FFont; }
    bool Design() const { return FDesign; }
    void SetDesign(bool on);
    void DblClick();
    void MouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);

    void IniParaToTLinePara(const TIniPara& para);
    void TlineParaToIniPara(TIniPara& para) const;
    // The display settings' colours; taken at creation and by RePaint.
    void SetStyle(const TChartStyle& style) { FStyle = style; }

    const QImage& Bmp() const { return FBmp; }
    const QImage& TopBmp() const { return FTopBmp; }
    // A hidden window's chart keeps no pictures; the next paint makes them.
    void ReleaseBitmaps() { FBmp = FTopBmp = QImage(); }
    // The top layer over BackColor at BackAlpha: what the window shows.
    QImage PushedImage() const;
    bool Painting() const { return FPainting; }
    const TTimeDataList& DataLst() const { return FDataLst; }
    const TTimeKLineRects& Rects() const { return FR; }
    QString ShapType() const { return FShapType; }
    void SetShapType(const QString& kind) {
        FShapType = kind == QLatin1String("5") ? kind : QStringLiteral("T");
    }
    const QString& ItemTime() const { return FItemTime; }
    const QString& BlockPos() const { return FBlockPos; }

    bool FShowMinInfo = false;
    bool FShowBasInfo = true, FShowLineType = true, FShowInfo = true, FShowTime = true, FShowLMark = true,
         FShowRMark = true, FShowClientV = true;
    int FTLColor = 0;
    int FTLVColor = 2588671;
    bool FPaintToParentForm = true;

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
    void Reflesh();
    void NewBitmaps();
    void PaintHeader(QPainter& p);
    void PaintInfo(QPainter& p);
    void PaintLines(QPainter& p);
    void PaintPriceGrid(QPainter& p);
    void PaintTimeAxis(QPainter& p);
    void PaintVolume(QPainter& p);
    void PaintVolumeBars(QPainter& p);
    void PaintCursor(QPainter& p, const TTimeData& slot);
    void PaintReadOut(QPainter& p, const TTimeData& slot);
    int SlotX(int slot) const;
    int SlotCount() const;
    void Push();

    std::shared_ptr<const TTextMeasurer> FMeasurer;
    TTimeDataList FDataLst;
    QImage FBmp, FTopBmp;
    QFont FFont;
    int FFontSize = 9;
    QString FFontName = QStringLiteral("Tahoma");
    TChartStyle FStyle;
    QRect FRecBorder{0, 0, 20, 18};
    QRect FRec{1, 1, 18, 16};
    TTimeKLineRects FR;
    int FLeft = 0, FTop = 0;
    bool FPainting = false;
    bool FDesign = false;
    QString FItemTime;
    QString FBlockPos = QStringLiteral("L");
    bool IniDataed = false;
    QString FShapType = QStringLiteral("T");
    int FMouseX = 0;
};
