/*
 * Draws the one-day or five-day intraday chart into images. Data comes in through AllDataChange as
 * a deep copy. CalRect lays out the rectangles, Reflesh maps the series into pixel points and
 * ratios held in FDataLst, and PaintAll draws the static chart into FBmp. PaintTop composes FBmp
 * plus the cursor and read-out into FTopBmp, and Push hands that over OnPush. A change of size,
 * font or layout must run CalRect, then Reflesh, then PaintAll in that order. When OnShow says
 * hidden, the images are dropped, and PaintTop or Push rebuild them through PaintAll.
 */
#include "ui/charts/TimeKLineObj.h"

#include "core/charts/IniPara.h"
#include "core/util/NumberRoutines.h"
#include "ui/ticker/TextMeasurer.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {
TPaneRect Pane(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The time text carries the hour at characters 8-9 and the minute at 10-11, so "202009091435"
// gives "14:35"; shorter text gives an empty string, which callers take as no label.
QString HourMinute(const QString& t) {
    return t.size() >= 12 ? t.mid(8, 2) + QLatin1Char(':') + t.mid(10, 2) : QString();
}

// Only "5" gets the five-day caption; every other kind gets the intraday one.
QString KindCaption(const QString& kind) {
    return kind == QLatin1String("5") ? QStringLiteral("五日") : QStringLiteral("分时");
}
} // namespace

// A null measurer falls back to one that measures with real fonts. No layout is made here; the
// first data or border size does that.
TTimeKLineObj::TTimeKLineObj(std::shared_ptr<const TTextMeasurer> measurer)
    : FMeasurer(measurer ? std::move(measurer) : std::make_shared<TFontTextMeasurer>()) {
    FFont = QFont(FFontName);
    FFont.setPointSize(FFontSize);
    FStyle = TChartStyle::FromSettings(*Settings());
    NewBitmaps();
    IniParaToTLinePara(ProgramIniPara());
}

void TTimeKLineObj::NewBitmaps() {
    // The images are at least 20 x 18, so a zero-sized border still yields drawable images.
    // FTopBmp starts shared with FBmp; Qt's implicit sharing detaches it at its first fill.
    const QSize size(std::max(FRecBorder.width(), 20), std::max(FRecBorder.height(), 18));
    FBmp = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FBmp.fill(Qt::transparent);
    FTopBmp = FBmp;
}

// Reads the persisted colours and switches; FShowMinInfo is neither read here nor written back by
// TlineParaToIniPara.
void TTimeKLineObj::IniParaToTLinePara(const TIniPara& para) {
    FTLColor = para.TLColor;
    FTLVColor = para.TLVColor;
    FShowBasInfo = para.T_ShowBasInfo;
    FShowLineType = para.T_ShowLineType;
    FShowInfo = para.T_ShowCurInfo;
    FShowTime = para.T_ShowTime;
    FShowLMark = para.T_ShowLMark;
    FShowRMark = para.T_ShowRMark;
    FShowClientV = para.T_ShowClientV;
}

void TTimeKLineObj::TlineParaToIniPara(TIniPara& para) const {
    para.TLColor = FTLColor;
    para.TLVColor = FTLVColor;
    para.T_ShowBasInfo = FShowBasInfo;
    para.T_ShowLineType = FShowLineType;
    para.T_ShowCurInfo = FShowInfo;
    para.T_ShowTime = FShowTime;
    para.T_ShowLMark = FShowLMark;
    para.T_ShowRMark = FShowRMark;
    para.T_ShowClientV = FShowClientV;
}

// Items are cloned one by one, so the chart owns its copy. The layout depends on the last price,
// highest distance and decimals, but it is computed only on the first data; later data keeps the
// rectangles until a resize or font change.
void TTimeKLineObj::AllDataChange(const TTimeDataList& vData) {
    FDataLst.DelAll();
    for (const TTimeData& s : vData.Items())
        FDataLst.Append(s.CloneItem());
    FDataLst.FStockID = vData.FStockID;
    FDataLst.ShapeType = vData.ShapeType;
    FDataLst.FNowTime = vData.FNowTime;
    FDataLst.FStockName = vData.FStockName;
    FDataLst.FLastPrice = vData.FLastPrice;
    FDataLst.FC = vData.FC;
    FDataLst.vp = vData.vp;
    FDataLst.FCurVolume = vData.FCurVolume;
    FDataLst.UpDown = vData.UpDown;
    FDataLst.UpDownAmt = vData.UpDownAmt;
    FDataLst.Turnover = vData.Turnover;
    FDataLst.DecimalDigit = vData.DecimalDigit;
    if (!IniDataed) {
        CalRect();
        IniDataed = true;
    }
    Reflesh();
    PaintAll();
}

// Only the size is compared, so a move alone is ignored and FLeft/FTop keep their old values. The
// images work in local coordinates from (0,0), and FRec is the border shrunk by one pixel, as the
// layout expects.
void TTimeKLineObj::SetBorderRec(const QRect& rec) {
    if (rec.width() == FRecBorder.width() && rec.height() == FRecBorder.height())
        return;
    FLeft = rec.x();
    FTop = rec.y();
    FRecBorder = QRect(0, 0, rec.width(), rec.height());
    NewBitmaps();
    FRec = FRecBorder.adjusted(1, 1, -1, -1);
    CalRect();
    Reflesh();
    PaintAll();
}

// ptReSize rereads the style and relays out everything; ptRePaint rereads the style and redraws
// over the same layout; any other type just pushes the current top image.
void TTimeKLineObj::RePaint(TPaintType vPaintType) {
    if (vPaintType == ptReSize) {
        FStyle = TChartStyle::FromSettings(*Settings());
        CalRect();
        Reflesh();
        PaintAll();
    } else if (vPaintType == ptRePaint) {
        // Colour and alpha changes come with a plain repaint.
        FStyle = TChartStyle::FromSettings(*Settings());
        PaintAll();
    } else {
        Push();
    }
}

// Text sizes drive every rectangle, so a new size relays out before redrawing; an unchanged size
// returns at once.
void TTimeKLineObj::SetFontSize(int size) {
    if (size == FFontSize)
        return;
    FFontSize = size;
    FFont.setPointSize(size);
    CalRect();
    Reflesh();
    PaintAll();
}

void TTimeKLineObj::SetFontName(const QString& name) {
    if (name == FFontName)
        return;
    FFontName = name;
    FFont.setFamily(name);
    CalRect();
    Reflesh();
    PaintAll();
}

void TTimeKLineObj::SetDesign(bool on) {
    if (on == FDesign)
        return;
    FDesign = on;
    PaintAll();
}

// Design mode is the cursor-and-read-out mode; PaintTop redraws the top layer for the new mode.
void TTimeKLineObj::DblClick() {
    SetDesign(!FDesign);
    PaintTop();
}

// The highest distance from the previous close sizes the right percentage column, so the layout
// depends on the data as well as on the font.
void TTimeKLineObj::CalRect() {
    TTimeKLineSwitches on;
    on.MinInfo = FShowMinInfo;
    on.BasInfo = FShowBasInfo;
    on.LineType = FShowLineType;
    on.Info = FShowInfo;
    on.Time = FShowTime;
    on.LMark = FShowLMark;
    on.RMark = FShowRMark;
    on.ClientV = FShowClientV;
    FR = LayoutTimeKLine(*FMeasurer, FFont, on, FRec, FDataLst.FLastPrice,
                         FDataLst.GetHighest(FDataLst.FLastPrice), FDataLst.DecimalDigit);
}

void TTimeKLineObj::Reflesh() {
    FDataLst.Reflesh(Pane(FR.ClientP), Pane(FR.ClientV), FShapType);
}

int TTimeKLineObj::SlotCount() const {
    return FShapType == QLatin1String("5") ? kFiveDaySlots : kDaySlots;
}

// The axis is placed from the slot grid, so it needs no slot to exist.
int TTimeKLineObj::SlotX(int slot) const {
    // The product is taken in double and truncated. If the pane is at x 10 and 480 wide and the
    // slot count were 240, slot 121 would land at 10 + trunc(121 * 480 / 240) = 252.
    return FR.ClientP.x() + int(std::trunc(double(slot) * FR.ClientP.width() / SlotCount()));
}

void TTimeKLineObj::PaintAll() {
    // Hidden: no drawing, and the images are freed; PaintTop or Push paints again later.
    if (OnShow && !OnShow()) {
        ReleaseBitmaps();
        return;
    }
    // Guards against a nested PaintAll while one is running. The flag is cleared before PaintTop
    // so that PaintTop runs normally.
    if (FPainting)
        return;
    FPainting = true;
    if (FBmp.isNull())
        NewBitmaps();
    // Cleared to transparent; the background colour is added only in PushedImage.
    FBmp.fill(Qt::transparent);
    {
        QPainter p(&FBmp);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(FFont);
        UseSolidPen(p, Qt::black);
        p.drawRect(FR.ClientP);
        if (FShowClientV)
            p.drawRect(FR.ClientV);
        PaintHeader(p);
        if (FShowInfo)
            PaintInfo(p);
        PaintLines(p);
        PaintPriceGrid(p);
        PaintTimeAxis(p);
        if (FShowClientV)
            PaintVolume(p);
    }
    FPainting = false;
    PaintTop();
}

// Draws the optional name line, the code/name/time line and the tabs. The up/down text follows the
// name and is clipped to the strip. The tab loop stops at the first tab that would pass the
// strip's right edge. Tab 0 is highlighted for "T" and tab 1 for "5".
void TTimeKLineObj::PaintHeader(QPainter& p) {
    const TTextMeasurer& m = *FMeasurer;
    const TTimeDataList& d = FDataLst;
    if (FShowMinInfo) {
        const int nameW = std::min(TextW(m, FFont, d.FStockName), FR.MinInfo.width());
        DrawTextIn(p, QRect(FR.MinInfo.x(), FR.MinInfo.y(), nameW, FR.MinInfo.height()), d.FStockName,
                   Qt::AlignLeft, FStyle.Title);
        p.save();
        p.setClipRect(FR.MinInfo);
        DrawTextIn(
            p, QRect(FR.MinInfo.x() + nameW, FR.MinInfo.y(), TextW(m, FFont, d.UpDown), FR.MinInfo.height()),
            d.UpDown, Qt::AlignLeft, FStyle.Sign(d.FC - d.FLastPrice));
        p.restore();
    }
    if (FShowBasInfo) {
        p.save();
        p.setClipRect(FR.BasInfo);
        DrawTextIn(p, FR.BasInfo,
                   d.FStockID + QStringLiteral("  ") + d.FStockName + QStringLiteral("  ") + d.FNowTime +
                       QStringLiteral("  ") + KindCaption(FShapType),
                   Qt::AlignLeft, FStyle.Title);
        p.restore();
    }
    if (FShowLineType) {
        for (int i = 0; i < 5; ++i) {
            const QRect& tab = FR.Tabs[i];
            if (RightOf(tab) > RightOf(FR.LineType))
                break;
            if ((i == 0 && FShapType == QLatin1String("T")) || (i == 1 && FShapType == QLatin1String("5")))
                p.fillRect(tab, TabFill(FStyle));
            DrawTextIn(p, tab, TabCaption(i), Qt::AlignHCenter, FStyle.Title);
        }
    }
}

// Label/value pairs go left to right with 8 pixels between pairs, and the loop stops at the first
// pair that does not fit, so later pairs are dropped whole. If the strip runs from 100 to 400 and
// the first pair is 60 + 50 wide, the next pair starts at 218.
void TTimeKLineObj::PaintInfo(QPainter& p) {
    const TTextMeasurer& m = *FMeasurer;
    const TTimeDataList& d = FDataLst;
    const QColor sign = FStyle.Sign(d.FC - d.FLastPrice);
    struct Item {
        QString label;
        QString value;
        QColor colour;
    };
    const Item items[] = {
        {QStringLiteral("价格:"), FormatPrice(d.DecimalDigit, d.FC), sign},
        {QStringLiteral("交易量:"), FormatAmount(d.FCurVolume) + QStringLiteral("手"), FStyle.Fore},
        {QStringLiteral("涨跌幅:"), d.UpDown, FStyle.Fore},
        {QStringLiteral("换手率:"), d.Turnover, FStyle.Fore},
        {QStringLiteral("涨跌额:"), d.UpDownAmt, FStyle.Fore},
        {QStringLiteral("均价:"), FormatPrice(d.DecimalDigit, d.vp), sign},
    };
    int x = FR.Info.x();
    const int right = RightOf(FR.Info);
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& it = items[i];
        const int lw = TextW(m, FFont, it.label);
        const int vw = TextW(m, FFont, it.value);
        if (x + lw + vw > right)
            break;
        DrawTextIn(p, QRect(x, FR.Info.y(), lw, FR.Info.height()), it.label, Qt::AlignLeft,
                   i == 0 ? FStyle.Title : FStyle.Fore);
        x += lw;
        DrawTextIn(p, QRect(x, FR.Info.y(), vw, FR.Info.height()), it.value, Qt::AlignLeft, it.colour);
        x += vw + 8;
    }
}

void TTimeKLineObj::PaintLines(QPainter& p) {
    const int n = FDataLst.GetRealCount();
    // With no real points or a zero price ratio, the series has not been mapped, so no lines are
    // drawn.
    if (n == 0 || FDataLst.pRatio == 0)
        return;
    QPolygon price(n), average(n);
    for (int i = 0; i < n; ++i) {
        price[i] = FDataLst[i].P1;
        average[i] = FDataLst[i].P2;
    }
    UseSolidPen(p, FStyle.TColor(FTLColor));
    p.drawPolyline(price);
    UseSolidPen(p, FStyle.TColor(FTLVColor));
    p.drawPolyline(average);
}

// A label's price inverts the price mapping: price = last + (yc_Y - y) / ratio. With last 10,
// ratio 20, yc_Y 100 and y 80, that gives 11 and +10%. Grid lines sit step pixels apart on each
// side of the middle: with half 100 and text height 12, d = 24, n = 4 and step = 25, giving lines
// at ±25, ±50 and ±75. A zero or non-finite ratio keeps the lines but drops the labels.
void TTimeKLineObj::PaintPriceGrid(QPainter& p) {
    const TTextMeasurer& m = *FMeasurer;
    const QRect& pane = FR.ClientP;
    const double last = FDataLst.FLastPrice;
    const double ratio = FDataLst.pRatio;
    const int c = TextH(m, FFont, QStringLiteral("13.01%"));
    const auto line = [&](int y) {
        UseDashPen(p, FStyle.Fore);
        p.drawLine(pane.x(), y, RightOf(pane), y);
    };
    const auto mark = [&](int y, int sign) {
        if (ratio == 0 || !std::isfinite(ratio))
            return;
        const double price = last + (FR.yc_Y - y) / ratio;
        const QColor colour = FStyle.Sign(sign);
        const QRect box(0, y - c / 2, 0, c);
        if (FShowLMark)
            DrawTextIn(p, QRect(FR.LeftPrice.x(), box.y(), FR.LeftPrice.width(), c),
                       FormatPrice(FDataLst.DecimalDigit, price), Qt::AlignLeft, colour);
        if (FShowRMark)
            DrawTextIn(p, QRect(FR.RightPct.x(), box.y(), FR.RightPct.width(), c),
                       PercentText(last == 0 ? 0 : (price - last) / last * 100), Qt::AlignLeft, colour);
    };
    line(FR.yc_Y);
    mark(FR.yc_Y, 0);
    mark(pane.y(), 1);
    // The bottom label is raised by a third of a text height.
    mark(BottomOf(pane) - int(std::trunc(c / 3.0)), -1);
    const int half = pane.height() / 2;
    const int d = std::max(1, std::min(2 * c, half));
    const int n = std::max(1, half / d);
    const int step = half / n;
    for (int k = 1; k < n; ++k) {
        line(FR.yc_Y - k * step);
        mark(FR.yc_Y - k * step, 1);
        line(FR.yc_Y + k * step);
        mark(FR.yc_Y + k * step, -1);
    }
}

// One day: dashed lines at fixed slots, and time labels under slots 0, 121 and 241, each centred
// on its slot and as wide as the widest time text. Five days: nothing at all is drawn unless a
// fifth of the pane holds an 8-digit date. Day lines fall every 242 slots. Dates read YYYY/MM/DD
// when the dashed width fits, else the raw 8 digits, and sit just below the pane.
void TTimeKLineObj::PaintTimeAxis(QPainter& p) {
    const TTextMeasurer& m = *FMeasurer;
    const QRect& pane = FR.ClientP;
    const auto dayLine = [&](int slot) {
        UseDashPen(p, FStyle.Fore);
        const int x = SlotX(slot);
        p.drawLine(x, pane.y(), x, BottomOf(pane));
    };
    // Missing slots (an empty or short series) get no label.
    const auto slotTime = [&](int slot) { return slot < FDataLst.Count() ? FDataLst[slot].t : QString(); };
    if (FShapType != QLatin1String("5")) {
        for (int slot : {30, 60, 90, 121, 151, 181, 211})
            dayLine(slot);
        if (!FShowTime)
            return;
        const int w = TextW(m, FFont, QStringLiteral("09:99"));
        for (int slot : {0, 121, 241}) {
            const QString text = HourMinute(slotTime(slot));
            if (!text.isEmpty())
                DrawTextIn(p, QRect(SlotX(slot) - w / 2, FR.Time.y(), w, FR.Time.height()), text,
                           Qt::AlignHCenter, QColor(0, 0, 0, std::clamp(FStyle.ForeAlpha, 0, 255)));
        }
        return;
    }
    const int a = TextW(m, FFont, QStringLiteral("20200909"));
    const int s = TextW(m, FFont, QStringLiteral("2020-09-99"));
    const int fifth = pane.width() / 5;
    if (fifth < a)
        return;
    for (int slot : {242, 484, 726, 968})
        dayLine(slot);
    if (!FShowTime)
        return;
    const int w = fifth >= s ? s : a;
    const int h = TextH(m, FFont, QStringLiteral("国"));
    for (int slot : {0, 242, 484, 726, 968, 1209}) {
        const QString t = slotTime(slot);
        if (t.size() < 8)
            continue;
        const QString text = fifth >= s
                                 ? t.left(4) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.mid(6, 2)
                                 : t.left(8);
        DrawTextIn(p, QRect(SlotX(slot) - w / 2, BottomOf(pane), w, h), text, Qt::AlignHCenter, FStyle.Fore);
    }
}

// A volume bar is a column 1 pixel wide; filled in place, every pixel of it
// is a blend call of its own. In a copy of the pane turned a quarter the
// columns are rows, each filled as one span, and the copy turned back gives
// the same pixels blended in the same order.
void TTimeKLineObj::PaintVolumeBars(QPainter& p) {
    // The pane is grown by one pixel each way, then clipped to the image, so the copy never reads
    // outside FBmp.
    const QRect area = QRect(FR.ClientV.topLeft(), FR.ClientV.size() + QSize(1, 1)).intersected(FBmp.rect());
    if (area.isEmpty())
        return;
    // Rotated a quarter turn. Slots with P4.y at or below zero are skipped, and the bar ends are
    // clamped into the area. A bar uses the rise colour when its price is not below the previous
    // slot's, so the first slot, compared with 0, always rises. With 50 rows, a bar over rows
    // 30-49 becomes a span from x 0, 20 long, on row column.
    QImage turned = FBmp.copy(area).transformed(QTransform().rotate(90));
    {
        QPainter t(&turned);
        const int lastRow = area.height() - 1;
        const int n = FDataLst.GetRealCount();
        for (int i = 0; i < n; ++i) {
            const TTimeData& s = FDataLst[i];
            if (s.P4.y() <= 0)
                continue;
            const double previous = i == 0 ? 0 : FDataLst[i - 1].p;
            const int top = std::max(std::min(s.P3.y(), s.P4.y()), area.top()) - area.top();
            const int bottom = std::min(std::max(s.P3.y(), s.P4.y()), area.bottom()) - area.top();
            const int column = s.P3.x() - area.left();
            if (top > bottom || column < 0 || column >= area.width())
                continue;
            // Pane pixel (column, row) sits at (lastRow - row, column) in the turned copy.
            t.fillRect(lastRow - bottom, column, bottom - top + 1, 1,
                       s.p >= previous ? FStyle.Rise : FStyle.Fall);
        }
    }
    p.save();
    // Source composition makes the turned-back pixels replace the area outright, so the bars are
    // not blended a second time over the copy's own contents.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), turned.transformed(QTransform().rotate(-90)));
    p.restore();
}

// The pane holds c = height / label height rows. With height 100 and label height 14 that gives c
// = 7 and step = 14. The lowest line shows only the unit caption on the right, lines from the
// second row up carry values, and the top edge gets one more. The unit is the first threshold that
// maxv reaches, so 3.5e6 picks 1e6. A value is the pixels above the bottom divided by vRatio and
// then by the unit, shown to 2 decimals.
void TTimeKLineObj::PaintVolume(QPainter& p) {
    const TTextMeasurer& m = *FMeasurer;
    if (FDataLst.vRatio != 0)
        PaintVolumeBars(p);
    const QRect& pane = FR.ClientV;
    const int e = TextH(m, FFont, QStringLiteral("9亿"));
    const int c = std::max(1, pane.height() / std::max(1, e));
    const int step = pane.height() / c;
    const double maxv = FDataLst.maxv;
    struct Unit {
        double from;
        const char16_t* caption;
    };
    static constexpr Unit kUnits[] = {{1e8, u"亿手"}, {1e7, u"千万手"}, {1e6, u"百万手"}, {1e5, u"十万手"},
                                      {1e4, u"万手"}, {1e3, u"千手"},   {0, u"手"}};
    double unit = 1;
    QString caption = QStringLiteral("手");
    for (const Unit& u : kUnits) {
        if (maxv >= u.from) {
            unit = u.from == 0 ? 1 : u.from;
            caption = QString::fromUtf16(u.caption);
            break;
        }
    }
    const int bottom = BottomOf(pane);
    const double ratio = FDataLst.vRatio;
    const auto label = [&](int y, const QString& text, bool left, bool right) {
        if (ratio == 0)
            return;
        if (left && FShowLMark)
            DrawTextIn(p, QRect(FR.LeftV.x(), y, FR.LeftV.width(), step), text, Qt::AlignRight, FStyle.Fore);
        if (right && FShowRMark)
            DrawTextIn(p, QRect(FR.RightV.x(), y, FR.RightV.width(), step), text, Qt::AlignLeft, FStyle.Fore);
    };
    const auto value = [&](int y) {
        return ratio == 0 ? QString() : QString::number((bottom - y) / ratio / unit, 'f', 2);
    };
    if (step <= 0)
        return;
    UseDashPen(p, FStyle.Fore);
    p.drawLine(pane.x(), bottom - step, RightOf(pane), bottom - step);
    label(bottom - step, caption, false, true);
    for (int k = 2; k < c; ++k) {
        const int y = bottom - k * step;
        UseDashPen(p, FStyle.Fore);
        p.drawLine(pane.x(), y, RightOf(pane), y);
        label(y, value(y), true, true);
    }
    label(pane.y(), value(pane.y()), true, true);
}

// The cursor and read-out are drawn only in design mode, and only for the first slot whose time
// equals FItemTime.
void TTimeKLineObj::PaintTop() {
    if (FBmp.isNull()) {
        PaintAll(); // released while hidden: the whole chart first
        return;
    }
    FTopBmp.fill(Qt::transparent);
    {
        QPainter p(&FTopBmp);
        p.drawImage(0, 0, FBmp);
        if (FDesign && !FItemTime.isEmpty()) {
            for (const TTimeData& slot : FDataLst.Items()) {
                if (slot.t != FItemTime)
                    continue;
                p.setFont(FFont);
                p.setRenderHint(QPainter::TextAntialiasing);
                PaintCursor(p, slot);
                PaintReadOut(p, slot);
                break;
            }
        }
    }
    if (FPaintToParentForm)
        Push();
}

// The vertical line stops one text height above the pane's bottom, where the time label goes. The
// price label sits flush against the left scale column when that is shown, else inside the pane.
// The percentage needs a positive previous close. The volume label needs a slot marked Ini and a
// shown volume pane.
void TTimeKLineObj::PaintCursor(QPainter& p, const TTimeData& slot) {
    const TTextMeasurer& m = *FMeasurer;
    const QRect& pane = FR.ClientP;
    const int d = TextH(m, FFont, QStringLiteral("23:45"));
    UseSolidPen(p, kCursorColour);
    p.drawLine(FMouseX, pane.y(), FMouseX, BottomOf(pane) - d);
    p.drawLine(pane.x(), slot.P1.y(), RightOf(pane), slot.P1.y());
    if (FShowClientV)
        p.drawLine(FMouseX, FR.ClientV.y(), FMouseX, BottomOf(FR.ClientV));
    const bool five = FShapType == QLatin1String("5");
    const QString time = five && slot.t.size() >= 12
                             ? slot.t.left(4) + QLatin1Char('-') + slot.t.mid(4, 2) + QLatin1Char('-') +
                                   slot.t.mid(6, 2) + QLatin1Char(' ') + HourMinute(slot.t)
                             : HourMinute(slot.t);
    const int tw = TextW(m, FFont, five ? QStringLiteral("2099-09-99 23:45") : QStringLiteral("23:45"));
    DrawCursorLabel(p, QRect(slot.P1.x() - tw / 2, BottomOf(pane) - d, tw, d), time);
    const QString price = ShortestDecimal(slot.p);
    const int pw = TextW(m, FFont, price);
    const int px = FShowLMark ? RightOf(FR.LeftPrice) - pw : pane.x();
    DrawCursorLabel(p, QRect(px, slot.P1.y() - d / 2, pw, d), price);
    const double last = FDataLst.FLastPrice;
    if (last > 0) {
        const QString pct = PercentText((slot.p - last) / last * 100);
        const int w = TextW(m, FFont, pct);
        DrawCursorLabel(p, QRect(RightOf(pane), slot.P1.y() - d / 2, w, d), pct);
    }
    if (slot.Ini && FShowClientV) {
        const QString vol = FormatAmount(double(slot.cv)) + QStringLiteral("手(总") +
                            FormatAmount(double(slot.v)) + QStringLiteral("手)");
        const int w = TextW(m, FFont, vol);
        DrawCursorLabel(p, QRect(slot.P1.x() - w / 2, FR.ClientV.y() + 2, w, d), vol);
    }
}

// The box width comes from the widest of sample rows, with fixed placeholders for the percentage,
// volume and amount. Its height is 7 rows, each one character high, and the box is skipped when
// the pane is too small. FBlockPos keeps the box on one side until the cursor would run into it.
// With leftX 3, rightX 447 and width 150, cursor x 100 moves it from "L" to the right, and x 500
// moves it from "R" back.
void TTimeKLineObj::PaintReadOut(QPainter& p, const TTimeData& slot) {
    const TTextMeasurer& m = *FMeasurer;
    const QRect& pane = FR.ClientP;
    const int dec = FDataLst.DecimalDigit;
    const double last = FDataLst.FLastPrice;
    const double pct = last == 0 ? 0 : RoundHalfEven((slot.p - last) / last * 100, 2);
    const QString time = HourMinute(slot.t);
    const QString price = FormatPrice(dec, slot.p);
    const QString average = FormatPrice(dec, slot.vp);
    const QString change = FormatPrice(dec, slot.p - last);
    const QString pctText = PercentText(pct);
    const QString volume = FormatAmount(double(slot.v)) + QStringLiteral("手");
    const QString amount = FormatAmount(double(slot.v) * slot.p);
    const int w = TextH(m, FFont, QStringLiteral("涨"));
    int width = 0;
    for (const QString& t :
         {QStringLiteral("时  间：") + time, QStringLiteral("价  格：") + price,
          QStringLiteral("均  价：") + average, QStringLiteral("涨跌额：") + change,
          QStringLiteral("涨跌幅：-99.99%"), QStringLiteral("交易量：0手"), QStringLiteral("成交额：0")})
        width = std::max(width, TextW(m, FFont, t));
    const int height = 7 * w;
    if (pane.height() < height || pane.width() < width + 20)
        return;
    const int leftX = pane.x() + 3;
    const int rightX = RightOf(pane) - width - 3;
    const int x = slot.P1.x();
    int boxX = leftX;
    if (FBlockPos == QLatin1String("L")) {
        if (leftX + width < x) {
            boxX = leftX;
        } else if (x < rightX) {
            boxX = rightX;
            FBlockPos = QStringLiteral("R");
        }
    } else {
        if (x < rightX) {
            boxX = rightX;
        } else if (leftX + width < x) {
            boxX = leftX;
            FBlockPos = QStringLiteral("L");
        } else {
            boxX = rightX;
        }
    }
    const QRect box(boxX, pane.y() + 3, width, height);
    const QColor back = FStyle.Back;
    // The fill and edge alphas are raised by 30 and 40 over the background alpha, and both are
    // capped at 254.
    p.fillRect(box, QColor(back.red(), back.green(), back.blue(), std::min(FStyle.BackAlpha + 30, 254)));
    UseSolidPen(p, QColor(back.red(), back.green(), back.blue(), std::min(FStyle.BackAlpha + 40, 254)));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const int labelW = TextW(m, FFont, QStringLiteral("涨跌幅："));
    struct Row {
        QString label, value;
        QColor colour;
        Qt::Alignment align;
    };
    const QColor black(0, 0, 0, std::clamp(FStyle.ForeAlpha, 0, 255));
    const Row rows[7] = {
        {QStringLiteral("时   间："), time, black, Qt::AlignHCenter},
        {QStringLiteral("价   格："), price, FStyle.Sign(slot.p - last), Qt::AlignHCenter},
        {QStringLiteral("均   价："), average, FStyle.Sign(slot.p - slot.vp), Qt::AlignHCenter},
        {QStringLiteral("涨跌额："), change, FStyle.Sign(slot.p - last), Qt::AlignHCenter},
        {QStringLiteral("涨跌幅："), pctText, FStyle.Sign(slot.p - last), Qt::AlignRight},
        {QStringLiteral("交易量："), volume, FStyle.Fore, Qt::AlignHCenter},
        {QStringLiteral("成交额："), amount, FStyle.Fore, Qt::AlignHCenter},
    };
    for (int i = 0; i < 7; ++i) {
        const int y = box.y() + i * w;
        DrawTextIn(p, QRect(box.x(), y, labelW, w), rows[i].label, Qt::AlignHCenter, FStyle.Fore);
        DrawTextIn(p, QRect(box.x() + labelW, y, width - labelW, w), rows[i].value, rows[i].align,
                   rows[i].colour);
    }
}

// Fills with the style's background colour, including its alpha, then lays the top layer over it.
QImage TTimeKLineObj::PushedImage() const {
    QImage out(FTopBmp.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(FStyle.Back);
    QPainter p(&out);
    p.drawImage(0, 0, FTopBmp);
    return out;
}

// If the images were released, PaintAll rebuilds them and its closing PaintTop pushes when
// FPaintToParentForm is set.
void TTimeKLineObj::Push() {
    if (FBmp.isNull()) {
        PaintAll(); // released while hidden; the paint pushes when done
        return;
    }
    if (OnPush)
        OnPush(PushedImage());
}

// Any tab under the point gives the hand cursor while tabs are shown. Tracking happens only in
// design mode and inside either pane. A slot's hit width is the pane width over the minute count
// minus one, at least 1: 480 over 240 gives 2. The top layer is redrawn only when the slot
// changes.
void TTimeKLineObj::MouseMove(Qt::KeyboardModifiers, int X, int Y) {
    bool overTab = false;
    for (const QRect& tab : FR.Tabs)
        overTab = overTab || (FShowLineType && tab.contains(X, Y));
    if (OnCursor)
        OnCursor(overTab ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!FDesign)
        return;
    if (!FR.ClientP.contains(X, Y) && !FR.ClientV.contains(X, Y))
        return;
    FMouseX = X;
    const int column =
        std::max(1, FR.ClientP.width() / std::max(1, FDataLst.GetMinuteCount(QStringLiteral("1")) - 1));
    for (const TTimeData& slot : FDataLst.Items()) {
        if (X >= slot.P1.x() && X < slot.P1.x() + column) {
            if (slot.t != FItemTime) {
                FItemTime = slot.t;
                PaintTop();
            }
            return;
        }
    }
}

// Only a left click on a shown tab with a handler set reports that tab's kind.
void TTimeKLineObj::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y) {
    if (button != Qt::LeftButton || !OnLineTypeChange || !FShowLineType)
        return;
    for (int i = 0; i < 5; ++i) {
        if (FR.Tabs[i].contains(X, Y)) {
            OnLineTypeChange(QString::fromLatin1(kTabKinds[i]));
            return;
        }
    }
}
