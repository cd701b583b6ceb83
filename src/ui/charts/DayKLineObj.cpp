/*
 * The day, week and month K-line chart. It keeps its own copy of the bars, the layout FR, and two
 * images: FBmp holds the chart body and FTopBmp holds the body plus the design-mode cursor and
 * read-out. A change of size or font runs CalRect (layout), CalAllItem (the bar list computes
 * pixel positions) and PaintAll (body), which ends in PaintTop (overlay). A new data set runs the
 * same chain; a range or index change starts at CalAllItem. PaintTop hands the image to OnPush
 * when FPaintToParentForm is set. Roll-bar moves come back through DayRangeChange. While OnShow
 * reports false, PaintAll releases the images, and PaintTop or Push later rebuilds them.
 */
#include "ui/charts/DayKLineObj.h"

#include "core/AppGlobals.h"
#include "core/charts/IniPara.h"
#include "core/charts/KLineSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"
#include "ui/ticker/TextMeasurer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
QRect ToQRect(const TIntRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
TIntRect ToIntRect(const QRect& r) {
    return TIntRect::FromXYWH(r.x(), r.y(), r.width(), r.height());
}

// Turns "20170505" into "2017-05-05"; a string shorter than 8 characters is returned unchanged.
QString DashedDate(const QString& d) {
    return d.size() >= 8 ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2) : d;
}

QString Fixed2(double x) {
    return FormatPrice(2, x);
}
} // namespace

// Draws a cardinal spline through every point as cubic Bézier segments. At each end, the missing
// neighbour is the end point itself (the indexes are clamped). A single point yields only a
// moveTo.
QPainterPath CardinalSpline(const QPolygon& points, double tension) {
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points[0]);
    // Tension 0.5 puts the control points a sixth of the neighbours' chord out.
    const double k = tension / 3.0;
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QPointF p0 = points[std::max(i - 1, 0)];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[std::min(i + 2, int(points.size()) - 1)];
        // For example, with points (0,0), (10,10), (20,0), i = 0 and k = 1/6: the first control
        // point is (0,0) + (10,10)/6 = (1.67,1.67), and the second is (10,10) − (20,0)/6 =
        // (6.67,10).
        path.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    return path;
}

TDayKLineObj::TDayKLineObj(const QImage& barBmp, std::shared_ptr<const TTextMeasurer> measurer)
    : FMeasurer(measurer ? std::move(measurer) : std::make_shared<TFontTextMeasurer>()), FRollBar(barBmp) {
    FFont = QFont(FFontName);
    FFont.setPointSize(FFontSize);
    FStyle = TChartStyle::FromSettings(*Settings());
    // The images are created here from whatever FRecBorder holds, never smaller than 20×18. The
    // layout is computed later, on the first SetRecBorder or AllDataChange.
    NewBitmaps();
    // The remembered range starts from the roll bar's own start and end days.
    FRangeStart = FRollBar.StartDay();
    FRangeEnd = FRollBar.EndDay();
    // The callbacks capture this. The roll bar is a member, so it cannot call them after the chart
    // is gone.
    FRollBar.OnDayRangeChange = [this](int start, int end) { DayRangeChange(start, end); };
    FRollBar.OnCursor = [this](Qt::CursorShape shape) {
        if (OnCursor)
            OnCursor(shape);
    };
    // Reads the MA colours and display switches from the program ini values, after the callbacks
    // are wired.
    IniParaToKLinePara(ProgramIniPara());
}

TDayKLineObj::~TDayKLineObj() {
    // The roll bar's start day, end day and day count are written to the KLine section only when
    // SaveRangeOnDestroy is set.
    if (!SaveRangeOnDestroy)
        return;
    SettingsStore().SetValues(QStringLiteral("KLine"),
                              {{QStringLiteral("StartDay"), QString::number(FRollBar.StartDay())},
                               {QStringLiteral("EndDay"), QString::number(FRollBar.EndDay())},
                               {QStringLiteral("ShowDays"), QString::number(FRollBar.ShowDays())}});
}

void TDayKLineObj::NewBitmaps() {
    // The 20×18 minimum keeps both images non-empty even at zero size. FTopBmp starts as a shared
    // copy of FBmp, and the first fill of either one detaches it.
    const QSize size(std::max(FRecBorder.width(), 20), std::max(FRecBorder.height(), 18));
    FBmp = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FBmp.fill(Qt::transparent);
    FTopBmp = FBmp;
}

// This must mirror KlineParaToIniPara field for field; a switch added to one and not the other
// would be lost on the round trip.
void TDayKLineObj::IniParaToKLinePara(const TIniPara& para) {
    FMa5Color = para.MA5Color;
    FMa10Color = para.MA10Color;
    FMa20Color = para.MA20Color;
    FMa30Color = para.MA30Color;
    FMa60Color = para.MA60Color;
    FShowBasInfo = para.ShowBasInfo;
    FShowLineType = para.ShowLineType;
    FShowMAInfo = para.ShowMAInfo;
    FShowBoll = para.ShowBoll;
    FShowDay = para.ShowDay;
    FShowLMark = para.ShowLMark;
    FShowRMark = para.ShowRMark;
    FShowClientV = para.ShowClientV;
    FShowRollBar = para.ShowRollBar;
}

void TDayKLineObj::KlineParaToIniPara(TIniPara& para) const {
    para.MA5Color = FMa5Color;
    para.MA10Color = FMa10Color;
    para.MA20Color = FMa20Color;
    para.MA30Color = FMa30Color;
    para.MA60Color = FMa60Color;
    para.ShowBasInfo = FShowBasInfo;
    para.ShowLineType = FShowLineType;
    para.ShowMAInfo = FShowMAInfo;
    para.ShowBoll = FShowBoll;
    para.ShowDay = FShowDay;
    para.ShowLMark = FShowLMark;
    para.ShowRMark = FShowRMark;
    para.ShowClientV = FShowClientV;
    para.ShowRollBar = FShowRollBar;
}

void TDayKLineObj::SetShapType(const QString& kind) {
    // Only D, W and M are kept; T and 5 leave FShapType unchanged.
    if (kind == QLatin1String("D") || kind == QLatin1String("W") || kind == QLatin1String("M"))
        FShapType = kind;
}

void TDayKLineObj::AllDataChange(const TDayDataList& vDayDataLst) {
    // The bars are deep-copied with CloneItem, so the caller's list can change or go away
    // afterwards.
    FDayDataLst.DelAll();
    for (const TDayData& bar : vDayDataLst.Items())
        FDayDataLst.Append(bar.CloneItem());
    FDayDataLst.DataKey = vDayDataLst.DataKey;
    FDayDataLst.StockName = vDayDataLst.StockName;
    FDayDataLst.NowTime = vDayDataLst.NowTime;
    FDayDataLst.TotalV = vDayDataLst.TotalV;
    // The remembered range is reapplied to the new bars, and the roll bar is then reset to the new
    // bar count.
    FDayDataLst.SetDayRangeChange(FRangeStart, FRangeEnd);
    FRollBar.IniDays(FDayDataLst.Count());
    CalRect();
    CalAllItem();
    PaintAll();
}

void TDayKLineObj::DayRangeChange(int vFromDay, int vEndDay) {
    // Kept apart from the list, which clamps a range to the bars it holds
    // and so would forget it while empty.
    FRangeStart = std::max(vFromDay, 0);
    // Both ends are kept non-negative and ordered: (-3, -5) is stored as 0..0. The list itself
    // still receives the raw values.
    FRangeEnd = std::max(vEndDay, FRangeStart);
    FDayDataLst.SetDayRangeChange(vFromDay, vEndDay);
    CalAllItem();
    PaintAll();
}

void TDayKLineObj::SetIndexType(const QString& index) {
    if (index == FIndex)
        return;
    // Only names that ChartIndexNamed returns unchanged are accepted; any other name is ignored
    // without repainting.
    if (ChartIndexNamed(index) != index)
        return;
    FIndex = index;
    CalAllItem();
    PaintAll();
}

void TDayKLineObj::SetRecBorder(const QRect& rec) {
    // Only the size counts. The origin is dropped because the chart draws in its own coordinates
    // from (0,0), so moving the window alone does nothing.
    if (rec.width() == FRecBorder.width() && rec.height() == FRecBorder.height())
        return;
    FRecBorder = QRect(0, 0, rec.width(), rec.height());
    NewBitmaps();
    // FRec is the border inset by one pixel on every side; it is what the layout works in.
    FRec = FRecBorder.adjusted(1, 1, -1, -1);
    CalRect();
    CalAllItem();
    PaintAll();
}

void TDayKLineObj::SetFontSize(int size) {
    if (size == FFontSize)
        return;
    FFontSize = size;
    FFont.setPointSize(size);
    CalRect();
    CalAllItem();
    PaintAll();
}

void TDayKLineObj::SetFontName(const QString& name) {
    if (name == FFontName)
        return;
    FFontName = name;
    FFont.setFamily(name);
    CalRect();
    CalAllItem();
    PaintAll();
}

// ptReSize relays everything out with fresh colours. ptRePaint repaints with fresh colours at the
// same layout. Any other type re-sends the current image without painting.
void TDayKLineObj::Repaint(TPaintType vPaintType) {
    if (vPaintType == ptReSize) {
        FStyle = TChartStyle::FromSettings(*Settings());
        CalRect();
        CalAllItem();
        PaintAll();
    } else if (vPaintType == ptRePaint) {
        // Colour and alpha changes come with a plain repaint.
        FStyle = TChartStyle::FromSettings(*Settings());
        PaintAll();
    } else {
        Push();
    }
}

void TDayKLineObj::SetDesign(bool on) {
    if (on == FDesign)
        return;
    FDesign = on;
    // Design mode affects only the cursor overlay, so rebuilding FTopBmp is enough.
    PaintTop();
}

void TDayKLineObj::DblClick() {
    if (FCanDesign)
        SetDesign(!FDesign);
}

void TDayKLineObj::CalRect() {
    TDayKLineSwitches on;
    on.BasInfo = FShowBasInfo;
    on.LineType = FShowLineType;
    on.MAInfo = FShowMAInfo;
    on.Day = FShowDay;
    on.LMark = FShowLMark;
    on.RMark = FShowRMark;
    on.ClientV = FShowClientV;
    on.RollBar = FShowRollBar;
    // An empty list lays out with 0 for the highest price and the volume, and the price column
    // then measures "0.00".
    const bool hasBars = !FDayDataLst.IsEmpty();
    FR = LayoutDayKLine(*FMeasurer, FFont, on, FRec, hasBars, hasBars ? FDayDataLst.GetHighest() : 0,
                        hasBars ? FDayDataLst.GetVHighest() : 0);
    if (FShowRollBar) {
        // The roll bar's width and origin follow the layout only while it is shown.
        FRollBar.SetWidth(FR.RollBar.width());
        FRollBar.SetOrigin(FR.RollBar.topLeft());
    }
}

void TDayKLineObj::CalAllItem() {
    FDayDataLst.CalAllItem(ToIntRect(FR.ClientP), ToIntRect(FR.ClientV), FIndex);
}

QColor TDayKLineObj::BarColour(const TDayData& bar) const {
    // A bar whose close equals its open counts as rising.
    return bar.c >= bar.o ? FStyle.Rise : FStyle.Fall;
}

void TDayKLineObj::PaintAll() {
    // When hidden, the images are released and nothing is drawn.
    if (OnShow && !OnShow()) {
        ReleaseBitmaps();
        return;
    }
    // A paint started while another is drawing returns at once, leaving the first to finish.
    if (FPainting)
        return;
    FPainting = true;
    if (FBmp.isNull())
        NewBitmaps();
    FBmp.fill(Qt::transparent);
    {
        QPainter p(&FBmp);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(FFont);
        p.fillRect(FRec, FStyle.Back);
        UseSolidPen(p, Qt::black);
        p.drawRect(FR.ClientP);
        if (FShowClientV)
            p.drawRect(FR.ClientV);
        // A list that has bars but no visible end day still gets the background and frames, and
        // nothing else.
        if (!FDayDataLst.IsEmpty() && FDayDataLst.ActEndDay() >= 0) {
            PaintHeader(p);
            if (FShowMAInfo)
                PaintMAInfo(p);
            // The candles are painted before the averages, the band and the grids, so those lines
            // lie on top of the bars.
            PaintCandles(p);
            PaintAverages(p);
            if (FShowBoll)
                PaintBoll(p);
            PaintPriceGrid(p);
            PaintDateGrid(p);
            if (FShowClientV)
                PaintLowerPane(p);
            if (FShowRollBar)
                p.drawImage(FR.RollBar.topLeft(), FRollBar.Bmp());
        }
    }
    FPainting = false;
    // FPainting is cleared first, so the overlay is rebuilt from the body just drawn.
    PaintTop();
}

void TDayKLineObj::PaintHeader(QPainter& p) {
    if (FShowBasInfo) {
        p.save();
        p.setClipRect(FR.BasInfo);
        DrawTextIn(p, FR.BasInfo,
                   QStringLiteral("  ") + FDayDataLst.StockName + QStringLiteral("  ") + FDayDataLst.NowTime,
                   Qt::AlignLeft, FStyle.Fore);
        p.restore();
    }
    if (!FShowLineType)
        return;
    for (int i = 0; i < 5; ++i) {
        const QRect& tab = FR.Tabs[i];
        // Once a tab runs past the strip's right edge, it and the tabs after it are left out.
        if (RightOf(tab) > RightOf(FR.LineType))
            break;
        if (FShapType == QLatin1String(kTabKinds[i]))
            p.fillRect(tab, TabFill(FStyle));
        DrawTextIn(p, tab, TabCaption(i), Qt::AlignHCenter, FStyle.Title);
    }
}

void TDayKLineObj::PaintMAInfo(QPainter& p) {
    // The MA values shown are those of element 0 of the list, not of a bar in the visible range.
    const TDayData& bar = FDayDataLst[0];
    const struct {
        const char* label;
        double value;
        int colour;
    } items[] = {{"MA5:", bar.P5, FMa5Color},
                 {"MA10:", bar.P10, FMa10Color},
                 {"MA20:", bar.P20, FMa20Color},
                 {"MA30:", bar.P30, FMa30Color},
                 {"MA60:", bar.P60, FMa60Color}};
    // Each item is padded by the width of "0". The first item that does not fit ends the row, so
    // the later ones are dropped too.
    const int pad = TextW(*FMeasurer, FFont, QStringLiteral("0"));
    int x = FR.Info.x();
    for (const auto& it : items) {
        const QString text = QString::fromLatin1(it.label) + Fixed2(it.value);
        const int w = TextW(*FMeasurer, FFont, text) + pad;
        if (x + w > RightOf(FR.Info))
            break;
        DrawTextIn(p, QRect(x, FR.Info.y(), w, FR.Info.height()), text, Qt::AlignLeft,
                   FStyle.TColor(it.colour));
        x += w;
    }
}

void TDayKLineObj::PaintCandles(QPainter& p) {
    for (int i = FDayDataLst.StartDay(); i <= FDayDataLst.ActEndDay(); ++i) {
        const TDayData& bar = FDayDataLst[i];
        const QColor colour = BarColour(bar);
        // The wick is vertical: a filled 1-pixel column, the same pixels as
        // the line without a pen per bar.
        const int top = std::min(bar.Pth.y(), bar.PtL.y());
        // The height gets one pixel extra, so a bar whose high equals its low still shows a
        // 1-pixel wick.
        p.fillRect(bar.Pth.x(), top, 1, std::abs(bar.PtL.y() - bar.Pth.y()) + 1, colour);
        p.fillRect(ToQRect(bar.RecOC), colour);
    }
}

void TDayKLineObj::PaintAverages(QPainter& p) {
    const struct {
        double TDayData::*value;
        QPoint TDayData::*point;
        int colour;
    } curves[] = {{&TDayData::P5, &TDayData::Pt5, FMa5Color},
                  {&TDayData::P10, &TDayData::Pt10, FMa10Color},
                  {&TDayData::P20, &TDayData::Pt20, FMa20Color},
                  {&TDayData::P30, &TDayData::Pt30, FMa30Color},
                  {&TDayData::P60, &TDayData::Pt60, FMa60Color}};
    for (const auto& curve : curves) {
        QPolygon points;
        for (int i = FDayDataLst.StartDay(); i <= FDayDataLst.ActEndDay(); ++i) {
            const TDayData& bar = FDayDataLst[i];
            // Only positive average values are plotted; zero and negative ones are skipped and the
            // curve joins across them.
            if (bar.*(curve.value) > 0)
                points << bar.*(curve.point);
        }
        if (points.size() < 2)
            continue;
        UseSolidPen(p, FStyle.TColor(curve.colour));
        p.drawPath(CardinalSpline(points));
    }
}

void TDayKLineObj::PaintPriceGrid(QPainter& p) {
    const QRect& pane = FR.ClientP;
    const double ratio = FDayDataLst.HRatio;
    const int b = TextH(*FMeasurer, FFont, QStringLiteral("13.01"));
    const auto label = [&](int y, double price) {
        // HRatio converts prices to pixels; when it is zero or not finite, the lines are still
        // drawn but carry no labels.
        if (ratio == 0 || !std::isfinite(ratio))
            return;
        if (FShowLMark)
            DrawTextIn(p, QRect(FR.LeftPrice.x(), y - b / 2, FR.LeftPrice.width(), b), Fixed2(price),
                       Qt::AlignRight, FStyle.Title);
        if (FShowRMark)
            DrawTextIn(p, QRect(FR.RightPrice.x(), y - b / 2, FR.RightPrice.width(), b), Fixed2(price),
                       Qt::AlignLeft, FStyle.Title);
    };
    // There is one band per two label heights. For example, a 300-pixel pane with b = 15 gives n =
    // 10 and step = 30. Dashed lines then fall 30 to 270 pixels above the bottom, labelled PriceL
    // + k·30 / HRatio.
    const int n = pane.height() / std::max(1, 2 * b);
    if (n < 1)
        return;
    const int step = pane.height() / n;
    for (int k = 1; k < n; ++k) {
        const int y = BottomOf(pane) - k * step;
        if (y <= pane.y())
            break;
        UseDashPen(p, FStyle.Fore);
        p.drawLine(pane.x(), y, RightOf(pane), y);
        label(y, FDayDataLst.PriceL + k * step / (ratio == 0 ? 1 : ratio));
    }
    if (ratio != 0) {
        label(pane.y(), FDayDataLst.PriceL + pane.height() / ratio);
        // The top edge is labelled with the price at the pane's full height. The bottom label is
        // raised by half its height so that it stays inside the pane.
        label(BottomOf(pane) - b / 2, FDayDataLst.PriceL);
    }
}

void TDayKLineObj::PaintDateGrid(QPainter& p) {
    const QRect& pane = FR.ClientP;
    const int w = TextW(*FMeasurer, FFont, QStringLiteral("SS2017-05-05SS"));
    // Each date label is given twice the width of the sample text; n is how many such slots fit
    // across the pane.
    const int n = pane.width() / std::max(1, 2 * w);
    if (n < 1)
        return;
    const int first = FDayDataLst.StartDay();
    const int last = FDayDataLst.ActEndDay();
    // s is the number of visible bars per slot. For example, 120 bars with n = 4 gives s = 30 and
    // labels at offsets 0, 30, 60 and 90. Offset 120 passes the last bar and ends the loop.
    const int s = (last - first + 1) / n;
    for (int i = 0; i <= n; ++i) {
        const int index = first + i * s;
        if (index > last)
            break;
        const TDayData& bar = FDayDataLst[index];
        const int x = bar.Pth.x();
        // Dashed lines are drawn only between the outer slots; the first and last positions get a
        // date but no line.
        if (i > 0 && i < n) {
            UseDashPen(p, FStyle.TColor(0x808080));
            p.drawLine(x, pane.y(), x, BottomOf(pane));
        }
        if (FShowDay)
            DrawTextIn(p, QRect(x - w / 2, FR.Day.y(), w, FR.Day.height()), DashedDate(bar.d),
                       Qt::AlignHCenter, FStyle.Title);
    }
}

void TDayKLineObj::PaintLowerPane(QPainter& p) {
    const int first = FDayDataLst.StartDay();
    const int last = FDayDataLst.ActEndDay();
    if (FIndex == QLatin1String("Macd")) {
        QPolygon diff, dea;
        for (int i = first; i <= last; ++i) {
            const TDayData& bar = FDayDataLst[i];
            // MACD bars use the rise colour only for positive values, so a zero bar gets the fall
            // colour.
            p.fillRect(ToQRect(bar.RecBar), bar.BAR > 0 ? FStyle.Rise : FStyle.Fall);
            diff << bar.PDiff;
            dea << bar.PDEA;
        }
        UseSolidPen(p, FStyle.TColor(0x008080));
        p.drawPath(CardinalSpline(diff));
        UseSolidPen(p, FStyle.TColor(0x800080));
        p.drawPath(CardinalSpline(dea));
        return;
    }
    if (FIndex == QLatin1String("Kdj")) {
        QPolygon k, d, j;
        for (int i = first; i <= last; ++i) {
            k << FDayDataLst[i].PKDJ_K;
            d << FDayDataLst[i].PKDJ_D;
            j << FDayDataLst[i].PKDJ_J;
        }
        UseSolidPen(p, FStyle.Rgb(0xEC8768));
        p.drawPath(CardinalSpline(k));
        UseSolidPen(p, FStyle.Rgb(0x5193FF));
        p.drawPath(CardinalSpline(d));
        UseSolidPen(p, FStyle.Rgb(0x176E17));
        p.drawPath(CardinalSpline(j));
        return;
    }
    if (FIndex == QLatin1String("Rsi")) {
        PaintRsi(p);
        return;
    }
    // Any other index, such as Vol, draws volume bars coloured like their candles, with the volume
    // scale.
    for (int i = first; i <= last; ++i)
        p.fillRect(ToQRect(FDayDataLst[i].RecV), BarColour(FDayDataLst[i]));
    PaintVolumeScale(p);
}

void TDayKLineObj::PaintVolumeScale(QPainter& p) {
    const QRect& pane = FR.ClientV;
    const int h = TextH(*FMeasurer, FFont, QStringLiteral("万手"));
    const int n = pane.height() / std::max(1, 2 * h);
    if (n < 1)
        return;
    const double step = double(pane.height()) / n;
    const int f = FR.ScaleWidth;
    for (int i = 0; i <= n; ++i) {
        const int y = pane.y() + int(std::trunc(i * step));
        if (i > 0 && i < n) {
            UseDashPen(p, FStyle.TColor(0x808080));
            p.drawLine(pane.x(), y, RightOf(pane), y);
        }
        const QString text =
            i == n ? QStringLiteral("万手") : FormatPrice(1, FDayDataLst.VH / n * (n - i) / 10000);
        // The top label is not raised by half its height, so it stays inside the pane.
        const int top = i == 0 ? y : y - h / 2;
        if (FShowLMark)
            DrawTextIn(p, QRect(FR.LeftV.x(), top, f, h), text, Qt::AlignRight, FStyle.Title);
        if (FShowRMark)
            DrawTextIn(p, QRect(FR.RightV.x() + 1, top, f, h), text, Qt::AlignRight, FStyle.Title);
    }
}

void TDayKLineObj::PaintTop() {
    if (FBmp.isNull()) {
        PaintAll(); // released while hidden: the whole chart first
        return;
    }
    // The overlay is rebuilt from scratch each time: a fresh copy of the body, then the cursor on
    // top.
    FTopBmp.fill(Qt::transparent);
    {
        QPainter p(&FTopBmp);
        p.drawImage(0, 0, FBmp);
        if (FDesign && !FDayDataLst.IsEmpty()) {
            int index = FDayDataLst.GetDayData(FMouse.x(), FMouse.y(), true);
            // When the mouse is not on a bar, the bar of the previously selected date is used, so
            // the cursor stays where it was.
            const TDayData* bar = index >= 0 ? &FDayDataLst[index] : FDayDataLst.GetItem(FOldSelDay);
            if (bar) {
                FOldSelDay = bar->d;
                p.setFont(FFont);
                p.setRenderHint(QPainter::TextAntialiasing);
                PaintCursor(p, *bar);
                PaintReadOut(p, *bar);
            }
        }
    }
    if (FPaintToParentForm)
        Push();
}

void TDayKLineObj::PaintCursor(QPainter& p, const TDayData& bar) {
    const QRect& pane = FR.ClientP;
    const int x = bar.Pth.x();
    UseSolidPen(p, kCursorColour);
    p.drawLine(x, pane.y(), x, BottomOf(pane));
    if (FShowClientV)
        p.drawLine(x, FR.ClientV.y(), x, BottomOf(FR.ClientV));
    const int h = TextH(*FMeasurer, FFont, QStringLiteral("国"));
    const int dw = TextW(*FMeasurer, FFont, QStringLiteral("2016-12-30"));
    DrawCursorLabel(p, QRect(x - dw / 2, pane.y() + 1, dw, h), DashedDate(bar.d));
    // The horizontal line sits at the close: the top of the candle body for a rising bar, and the
    // bottom otherwise, including when close equals open.
    const int y = bar.c > bar.o ? bar.RecOC.Top : bar.RecOC.Bottom;
    UseSolidPen(p, kCursorColour);
    p.drawLine(FRec.x(), y, RightOf(FRec), y);
    const QString close = Fixed2(bar.c);
    if (FShowLMark)
        DrawCursorLabel(p, QRect(FR.LeftPrice.x(), y - h / 2, FR.LeftPrice.width(), h), close);
    if (FShowRMark)
        DrawCursorLabel(p, QRect(FR.RightPrice.x(), y - h / 2, FR.RightPrice.width(), h), close);
    UseSolidPen(p, kCursorColour);
    // A 4-pixel circle is drawn centred on x, 2 pixels above the close line.
    p.drawEllipse(x - 2, y - 2 - 2, 4, 4);
    if (FShowClientV && FIndex == QLatin1String("Vol")) {
        // The volume is truncated to whole units of 10000: v = 123456 reads as 12万手.
        const QString vol = QString::number(qint64(std::trunc(bar.v / 10000.0))) + QStringLiteral("万手");
        const int w = TextW(*FMeasurer, FFont, vol);
        DrawCursorLabel(p, QRect(x - w / 2, FR.ClientV.y(), w, h), vol);
    }
}

void TDayKLineObj::PaintReadOut(QPainter& p, const TDayData& bar) {
    const QRect& pane = FR.ClientP;
    const TTextMeasurer& m = *FMeasurer;
    // At least 2 decimals are used, or more if the open price carries more.
    const int d = std::max(2, DecimalCount(bar.o));
    const int width =
        TextW(m, FFont, QStringLiteral("涨-10.12%")) + TextW(m, FFont, QStringLiteral("额-10.12"));
    const int g = TextH(m, FFont, QStringLiteral("涨"));
    const std::vector<TReadOutRow> extra = IndicatorReadOut(bar, d);
    const int rows = 7 + int(extra.size());
    // If the pane cannot hold all the rows, or is narrower than the box plus 20 pixels, no
    // read-out is drawn.
    if (pane.height() < rows * g || pane.width() < width + 20)
        return;
    const int leftX = pane.x() + 2;
    const int rightX = RightOf(pane) - width - 2;
    const int x = bar.Pth.x();
    // FBlockPos remembers which side the box is on. The box moves to the other side only when the
    // cursor enters its area, so it does not jump back and forth as the mouse moves.
    int boxX = FBlockPos == QLatin1String("L") ? leftX : rightX;
    if (FBlockPos == QLatin1String("L")) {
        if (!(leftX + width < x) && x < rightX) {
            boxX = rightX;
            FBlockPos = QStringLiteral("R");
        }
    } else if (!(x < rightX) && leftX + width < x) {
        boxX = leftX;
        FBlockPos = QStringLiteral("L");
    }
    const QRect box(boxX, pane.y() + 2, width, rows * g);
    const QColor back = FStyle.Back;
    // The fill and frame use the background colour at BackAlpha plus 30 and plus 40, both capped
    // at 254.
    p.fillRect(box, QColor(back.red(), back.green(), back.blue(), std::min(FStyle.BackAlpha + 30, 254)));
    UseSolidPen(p, QColor(back.red(), back.green(), back.blue(), std::min(FStyle.BackAlpha + 40, 254)));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const int half = width / 2;
    const auto row = [&](int i, int column, const QString& text, const QColor& colour) {
        DrawTextIn(p, QRect(box.x() + column * half, box.y() + i * g, column < 0 ? width : half, g), text,
                   Qt::AlignLeft, colour);
    };
    const auto whole = [&](int i, const QString& text, const QColor& colour) {
        DrawTextIn(p, QRect(box.x(), box.y() + i * g, width, g), text, Qt::AlignLeft, colour);
    };
    const QColor black(0, 0, 0, std::clamp(FStyle.ForeAlpha, 0, 255));
    // Every colour, change and percentage in the box is measured against bar.y.
    const double y = bar.y;
    whole(0, QStringLiteral("日  期  ") + DashedDate(bar.d), black);
    row(1, 0, QStringLiteral("开 ") + FormatPrice(d, bar.o), FStyle.Sign(bar.o - y));
    row(1, 1, QStringLiteral("收 ") + FormatPrice(d, bar.c), FStyle.Sign(bar.c - y));
    row(2, 0, QStringLiteral("高 ") + FormatPrice(d, bar.h), FStyle.Sign(bar.h - y));
    row(2, 1, QStringLiteral("低 ") + FormatPrice(d, bar.l), FStyle.Sign(bar.l - y));
    // For example, y = 10 and c = 10.5 give 5%; a y of zero gives 0 instead of dividing by zero.
    const double pct = y == 0 ? 0 : RoundHalfEven((bar.c - y) / y * 100, 2);
    row(3, 0, QStringLiteral("幅 ") + ShortestDecimal(pct) + QLatin1Char('%'), FStyle.Sign(pct));
    row(3, 1, QStringLiteral("额 ") + FormatPrice(d, bar.c - y), FStyle.Title);
    whole(4, QStringLiteral("交易量     ") + FormatAmount(double(bar.v)), FStyle.Title);
    // When y is zero, the amplitude row is left empty and the turnover still goes in row 6.
    if (y != 0)
        whole(5,
              QStringLiteral("振   幅     ") + FormatPrice(d, (bar.h - bar.l) / y * 100) + QLatin1Char('%'),
              FStyle.Title);
    const qint64 total = FDayDataLst.TotalV;
    // For example, v = 2,000,000 against TotalV = 100,000,000 reads 2%; a total of zero reads 0.
    const double turnover = total == 0 ? 0 : RoundHalfEven(double(bar.v) / double(total) * 100, 2);
    whole(6, QStringLiteral("换手率     ") + ShortestDecimal(turnover) + QLatin1Char('%'), FStyle.Title);
    for (size_t i = 0; i < extra.size(); ++i)
        whole(7 + int(i), extra[i].Text, extra[i].Colour);
}

QImage TDayKLineObj::PushedImage() const {
    return FTopBmp;
}

void TDayKLineObj::Push() {
    if (FBmp.isNull()) {
        PaintAll(); // released while hidden; the paint pushes when done
        return;
    }
    if (OnPush)
        OnPush(PushedImage());
}

void TDayKLineObj::MouseDown(Qt::MouseButton button, int X, int Y) {
    if (button != Qt::LeftButton)
        return;
    // Tab clicks are handled only when the callback is set and the strip is shown. The callback
    // receives every clicked kind, even T and 5, which SetShapType ignores.
    if (OnLineTypeChange && FShowLineType) {
        for (int i = 0; i < 5; ++i) {
            if (!FR.Tabs[i].contains(X, Y))
                continue;
            const QString kind = QString::fromLatin1(kTabKinds[i]);
            SetShapType(kind);
            OnLineTypeChange(kind);
            break;
        }
    }
    if (FShowRollBar)
        FRollBar.MouseDown(button, X, Y);
}

void TDayKLineObj::MouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (FShowRollBar)
        FRollBar.MouseMove(X, Y);
    // The shape is left alone while the roll bar owns the mouse, that is, while the mouse is over
    // it or a drag is under way.
    if (OnCursor && !(FShowRollBar && (FR.RollBar.contains(X, Y) || !FRollBar.DrapType().isEmpty()))) {
        bool overTab = false;
        for (const QRect& tab : FR.Tabs)
            overTab = overTab || (FShowLineType && tab.contains(X, Y));
        OnCursor(overTab ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The cursor follows the mouse only in design mode, and only over the price or lower pane.
    if (!FDesign || !(FR.ClientP.contains(X, Y) || FR.ClientV.contains(X, Y)))
        return;
    FMouse = QPoint(X, Y);
    const int index = FDayDataLst.GetDayData(X, Y, false);
    // The overlay is repainted only when the mouse reaches a bar with a different date. On the
    // same bar, FMouse is updated without a repaint.
    if (index >= 0 && FDayDataLst[index].d != FOldSelDay)
        PaintTop();
}

void TDayKLineObj::MouseUp(Qt::MouseButton button, int X, int Y) {
    // Only the roll bar reacts to a button release.
    if (FShowRollBar)
        FRollBar.MouseUp(button, X, Y);
}
