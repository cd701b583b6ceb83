// The K-line chart painted offscreen: candles, the lower panes, the 52-pixel
// cap and the scales' zero divisions.
#include "ChartTestSupport.h"
#include "core/charts/IniPara.h"
#include "ui/charts/DayKLineObj.h"

#include <cmath>
#include <string>

namespace {
constexpr QRgb kRise = 0xffff5f5f;
constexpr QRgb kFall = 0xff007f00;

QRect ToRect(const TIntRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Alternating rising and falling bars around a slow wave, newest first.
std::vector<TBarValues> Wave(int count) {
    std::vector<TBarValues> bars;
    for (int i = 0; i < count; ++i) {
        // For i = 0 the base is 10, so an even bar gives 10, 10.8, 9.6, 10.4 and volume 1000; the
        // base swings by up to 2 either way over roughly 38 bars.
        const double base = 10 + 2 * std::sin(i / 6.0);
        // Even indexes rise: the first value is the base and the fourth is 0.4 above it. Odd
        // indexes swap the two, so the fourth lies 0.4 below the first and the bar falls.
        const bool up = i % 2 == 0;
        bars.push_back(
            {up ? base : base + 0.4, base + 0.8, base - 0.4, up ? base + 0.4 : base, 1000 + 50 * i});
    }
    return bars;
}

// The range, index and border are all set before the data arrives. A showBars of 100 gives the
// range 0 to 99, and every chart built here gets the same 702 by 379 border.
std::unique_ptr<TDayKLineObj> Chart(std::shared_ptr<const TTextMeasurer> m, const TDayDataList& bars,
                                    const QString& index = QStringLiteral("Vol"), int showBars = 100) {
    auto chart = std::make_unique<TDayKLineObj>(RollBarHandleImage(), std::move(m));
    chart->SaveRangeOnDestroy = false;
    chart->DayRangeChange(0, showBars - 1);
    chart->SetIndexType(index);
    chart->SetRecBorder(QRect(0, 0, 702, 379));
    chart->AllDataChange(bars);
    return chart;
}

using KLineChart = ChartTest;

TEST_F(KLineChart, CandlesWithOnePixelWicksInTheirDirectionColour) {
    const auto chart = Chart(Fixed, BarSeries(Wave(60)));
    const TDayDataList& d = chart->DayDataLst();
    // Under Wave's parity rule bars 0 and 10 rise and bars 1 and 11 fall, so both colours are
    // checked.
    for (int i : {0, 1, 10, 11}) {
        SCOPED_TRACE(i);
        const TDayData& bar = d[i];
        const QRgb colour = bar.c >= bar.o ? kRise : kFall;
        const QRect body = ToRect(bar.RecOC);
        // The body must be wider than two pixels for its centre pixel to be a fair sample of its
        // fill.
        ASSERT_GT(body.width(), 2);
        EXPECT_EQ(PixelAt(chart->Bmp(), body.center().x(), body.center().y()), colour);
        // The wick is sampled halfway between Pth and the body's top. The assertion below makes
        // sure at least one pixel lies between them.
        const int wickY = (bar.Pth.y() + body.top()) / 2;
        ASSERT_LT(bar.Pth.y(), body.top() - 1);
        EXPECT_EQ(PixelAt(chart->Bmp(), bar.Pth.x(), wickY), colour);
        // Both neighbouring columns must differ from the wick, so at that height the wick is
        // exactly one pixel wide.
        EXPECT_NE(PixelAt(chart->Bmp(), bar.Pth.x() - 1, wickY), colour);
        EXPECT_NE(PixelAt(chart->Bmp(), bar.Pth.x() + 1, wickY), colour);
        // The volume bar below takes the same colour.
        const QRect vol = ToRect(bar.RecV);
        EXPECT_EQ(PixelAt(chart->Bmp(), vol.center().x(), vol.bottom()), colour);
    }
}

TEST_F(KLineChart, TenBarsAreCappedAt52PixelsFromTheRightEdge) {
    // With a ten-bar range the width per bar is capped at 52. The newest bar, index 0, ends one
    // pixel inside the pane's right edge, and bar 1 ends 52 pixels to its left.
    const auto chart = Chart(Fixed, BarSeries(Wave(10)), QStringLiteral("Vol"), 10);
    const TDayDataList& d = chart->DayDataLst();
    const QRect pane = chart->Rects().ClientP;
    EXPECT_EQ(d.OneDayWide(), 52);
    EXPECT_EQ(d[0].RecOC.Right, RightOf(pane) - 1);
    EXPECT_EQ(d[0].RecOC.Right - d[1].RecOC.Right, 52);
    // This strip runs from one pixel inside the pane's left edge to two pixels short of the oldest
    // body, and must hold no bar colour. The unused width therefore stays on the left.
    const QRect emptyLeft(pane.x() + 1, pane.y() + 1, d[9].RecOC.Left - pane.x() - 2, pane.height() - 2);
    EXPECT_EQ(CountColour(chart->Bmp(), emptyLeft, kRise) + CountColour(chart->Bmp(), emptyLeft, kFall), 0);
}

TEST_F(KLineChart, EachLowerPane) {
    // The same 80 bars feed all three panes, each drawn in a fresh chart.
    const TDayDataList bars = BarSeries(Wave(80));
    {
        SCOPED_TRACE("Macd: bars in the sign's colour");
        const auto chart = Chart(Fixed, bars, QStringLiteral("Macd"));
        const TDayDataList& d = chart->DayDataLst();
        int checked = 0;
        // Only the shown bars, from StartDay to ActEndDay, are checked.
        for (int i = d.StartDay(); i <= d.ActEndDay(); ++i) {
            // normalized gives a positive width and height whichever way RecBar was stored, as it
            // may be for a bar pointing down.
            const QRect bar = ToRect(d[i].RecBar).normalized();
            // Bars under three pixels either way are skipped, because crossing curves could cover
            // most of their few pixels.
            if (bar.height() < 3 || bar.width() < 3)
                continue;
            // The DIFF and DEA curves may cross a bar: most of it is in the sign's colour.
            EXPECT_GT(CountColour(chart->Bmp(), bar, d[i].BAR > 0 ? kRise : kFall),
                      bar.width() * bar.height() / 2);
            ++checked;
        }
        // More than ten bars must pass, so the check cannot succeed on a loop that skipped
        // everything.
        EXPECT_GT(checked, 10);
    }
    {
        SCOPED_TRACE("Kdj: three curves in their colours");
        const auto chart = Chart(Fixed, bars, QStringLiteral("Kdj"));
        const QRect pane = chart->Rects().ClientV;
        // Each of the three curve colours must cover more than 20 pixels of the lower pane.
        for (QRgb colour : {0xffec8768u, 0xff5193ffu, 0xff176e17u})
            EXPECT_GT(CountColour(chart->Bmp(), pane, colour), 20) << std::hex << colour;
        // No rise colour may appear in the lower pane, so no volume bars are drawn under Kdj.
        EXPECT_EQ(CountColour(chart->Bmp(), pane, kRise), 0);
    }
    {
        SCOPED_TRACE("Vol: bars from the pane bottom");
        const auto chart = Chart(Fixed, bars, QStringLiteral("Vol"));
        const QRect pane = chart->Rects().ClientV;
        // Both directions occur among the 80 bars, so each colour must cover more than 100 pixels.
        EXPECT_GT(CountColour(chart->Bmp(), pane, kRise), 100);
        EXPECT_GT(CountColour(chart->Bmp(), pane, kFall), 100);
    }
}

// Sets the alpha byte to full over a 24-bit colour: Opaque(0x102030) is 0xff102030, which matches
// the opaque pixels of the chart bitmap.
constexpr QRgb Opaque(int rgb) {
    return 0xff000000u | QRgb(rgb);
}

// Pixels of `colour` in `area` of the top layer that the chart bitmap below
// does not have: what the overlay drew.
int OverlayColour(const TDayKLineObj& chart, const QRect& area, QRgb colour) {
    // Clipping to the top layer keeps every x and y inside it. A pixel counts only when the top
    // layer shows the colour and the chart bitmap beneath does not, which leaves out colours the
    // chart already drew.
    const QRect r = area.intersected(chart.TopBmp().rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += PixelAt(chart.TopBmp(), x, y) == colour && PixelAt(chart.Bmp(), x, y) != colour ? 1 : 0;
    return n;
}

TEST_F(KLineChart, BandDrawnOnlyWhenSwitchedOnAndInsideThePricePane) {
    const auto chart = Chart(Fixed, BarSeries(Wave(80)));
    const QRgb colours[] = {Opaque(kBollUpColour), Opaque(kBollMidColour), Opaque(kBollDnColour)};
    const QRect all = chart->Bmp().rect();
    // Before the band is switched on, none of its three colours appears anywhere in the bitmap.
    for (QRgb colour : colours)
        EXPECT_EQ(CountColour(chart->Bmp(), all, colour), 0) << "off unless switched on";

    TIniPara para;
    para.ShowBoll = true;
    // The band is switched on through the settings record, and a resize repaint redraws the chart
    // with it.
    chart->IniParaToKLinePara(para);
    chart->Repaint(ptReSize);
    const QRect pane = chart->Rects().ClientP;
    for (QRgb colour : colours) {
        SCOPED_TRACE(std::to_string(colour));
        EXPECT_GT(CountColour(chart->Bmp(), pane, colour), 100);
        // The whole-bitmap count must equal the price-pane count, so no band pixel lies outside
        // the pane.
        EXPECT_EQ(CountColour(chart->Bmp(), all, colour), CountColour(chart->Bmp(), pane, colour));
    }
    // The upper line lies above the lower one at every banded bar.
    const TDayDataList& d = chart->DayDataLst();
    // The loop stops at the first bar whose middle value is NaN, where the band has no value. Up
    // to there the upper point's y must be smaller, that is, higher on screen.
    for (int i = d.StartDay(); i <= d.ActEndDay() && !std::isnan(d[i].BOLL_MID); ++i)
        EXPECT_LT(d[i].PBOLL_UP.y(), d[i].PBOLL_DN.y()) << i;
    TIniPara back;
    // Reading the settings back shows the switch survives the round trip.
    chart->KlineParaToIniPara(back);
    EXPECT_TRUE(back.ShowBoll);
}

TEST_F(KLineChart, RsiPaneWithItsGridAndTheReadOutRowsOfEachIndicator) {
    const TDayDataList bars = BarSeries(Wave(80));
    const QRgb rsiColours[] = {Opaque(kRsi6Colour), Opaque(kRsi12Colour), Opaque(kRsi24Colour)};
    const auto chart = Chart(Fixed, bars, QStringLiteral("Rsi"));
    const QRect lower = chart->Rects().ClientV;
    for (QRgb colour : rsiColours)
        EXPECT_GT(CountColour(chart->Bmp(), lower, colour), 20) << std::hex << colour;
    EXPECT_EQ(CountColour(chart->Bmp(), lower, kRise), 0) << "no volume bars";
    // RsiPaneY takes a TIntRect, so the lower pane is rebuilt in that form.
    const TIntRect v = TIntRect::FromXYWH(lower.x(), lower.y(), lower.width(), lower.height());
    // The grey grid rows at 20, 50 and 80 must each cover more than a quarter of the pane's width.
    for (int level : {20, 50, 80}) {
        const QRect line(lower.x(), RsiPaneY(v, level), lower.width(), 1);
        EXPECT_GT(CountColour(chart->Bmp(), line, 0xff808080), lower.width() / 4) << level;
    }

    // The read-out adds a row per line: the RSI rows with the RSI pane, the
    // band's rows while the band is drawn.
    struct Case {
        const char* index;
        bool boll;
        bool rsiRows, bollRows;
    };
    for (const Case& c : {Case{"Rsi", false, true, false}, Case{"Vol", true, false, true},
                          Case{"Rsi", true, true, true}, Case{"Kdj", false, false, false}}) {
        SCOPED_TRACE(std::string(c.index) + (c.boll ? " with the band" : ""));
        const auto shown = Chart(Fixed, bars, QLatin1String(c.index));
        // The band field is set directly, and a plain repaint brings the band in or takes it out.
        shown->FShowBoll = c.boll;
        shown->Repaint(ptRePaint);
        // The double click turns on the cursor mode. The move then puts the pointer over bar 5, 10
        // pixels into the price pane, so a read-out is drawn on the top layer.
        shown->DblClick();
        const QRect pane = shown->Rects().ClientP;
        shown->MouseMove({}, shown->DayDataLst()[5].Pth.x(), pane.y() + 10);
        // Only colours the overlay adds are counted, so RSI or band lines already in the chart
        // bitmap do not pass for read-out rows.
        EXPECT_EQ(OverlayColour(*shown, pane, Opaque(kRsi12Colour)) > 0, c.rsiRows);
        EXPECT_EQ(OverlayColour(*shown, pane, Opaque(kBollMidColour)) > 0, c.bollRows);
    }
}

TEST_F(KLineChart, FlatSeriesSingleBarZeroVolumeAndZeroWidthPaintWithoutFault) {
    struct Case {
        const char* name;
        std::vector<TBarValues> bars;
        QRect border;
    };
    // Each case reaches a possible zero divisor: no price range, one bar, no volume, no pixels, or
    // no bars.
    const Case cases[] = {
        {"flat prices", std::vector<TBarValues>(30, {10, 10, 10, 10, 500}), QRect(0, 0, 702, 379)},
        {"a single bar", {{10, 11, 9, 10.5, 500}}, QRect(0, 0, 702, 379)},
        {"zero volume", std::vector<TBarValues>(30, {10, 11, 9, 10.5, 0}), QRect(0, 0, 702, 379)},
        {"zero-width window", Wave(30), QRect(0, 0, 0, 0)},
        {"no bars", {}, QRect(0, 0, 702, 379)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The chart is built without the Chart helper, so the border can be zero and no range is
        // set.
        auto chart = std::make_unique<TDayKLineObj>(RollBarHandleImage(), Fixed);
        chart->SaveRangeOnDestroy = false;
        chart->SetRecBorder(c.border);
        chart->AllDataChange(BarSeries(c.bars));
        chart->FShowBoll = true;
        // Every index is set in turn, ending on Vol.
        for (const char* index : {"Macd", "Kdj", "Rsi", "Vol"})
            chart->SetIndexType(QString::fromLatin1(index));
        chart->SetDesign(true);
        chart->MouseMove({}, 300, 100);
        // Even a zero-size border leaves a top layer at least 20 pixels wide.
        EXPECT_GE(chart->TopBmp().width(), 20);
        // Only cases with bars and a non-zero width have a body to look for.
        if (!c.bars.empty() && c.border.width() > 0) {
            // A bar of zero range still shows: a 1-pixel body on the pane's bottom edge.
            const QRect pane = chart->Rects().ClientP.adjusted(0, 0, 0, 1);
            EXPECT_GT(CountColour(chart->Bmp(), pane, kRise) + CountColour(chart->Bmp(), pane, kFall), 0);
        }
    }
}

TEST_F(KLineChart, CursorFollowsTheBarUnderTheMouse) {
    const auto chart = Chart(Fixed, BarSeries(Wave(60)));
    chart->DblClick();
    ASSERT_TRUE(chart->Design());
    const TDayDataList& d = chart->DayDataLst();
    // A copy taken before the moves shows the cursor leaves the chart bitmap untouched.
    const QImage chartBefore = chart->Bmp();
    const QRect pane = chart->Rects().ClientP;
    for (int i : {3, 40}) {
        // The pointer goes to each bar's Pth column, 10 pixels into the price pane, and the
        // selected day must be that bar's d.
        chart->MouseMove({}, d[i].Pth.x(), pane.y() + 10);
        EXPECT_EQ(chart->OldSelDay(), d[i].d);
    }
    EXPECT_EQ(chart->Bmp(), chartBefore);
    // The top layer must hold more cursor-colour pixels than the pane is tall.
    EXPECT_GT(CountColour(chart->TopBmp(), pane, qRgb(0x2E, 0xA6, 0xD3)), pane.height());
}

TEST_F(KLineChart, CursorAndReadOutWithTheVolumePaneSwitchedOff) {
    auto chart = std::make_unique<TDayKLineObj>(RollBarHandleImage(), Fixed);
    chart->SaveRangeOnDestroy = false;
    TIniPara para;
    // The current parameters are read first, so only ShowClientV changes when they are written
    // back. They are applied before the range, border and data are set.
    chart->KlineParaToIniPara(para);
    para.ShowClientV = false;
    chart->IniParaToKLinePara(para);
    chart->DayRangeChange(0, 99);
    chart->SetRecBorder(QRect(0, 0, 702, 379));
    chart->AllDataChange(BarSeries(Wave(60)));
    chart->DblClick();
    ASSERT_TRUE(chart->Design());
    const TDayDataList& d = chart->DayDataLst();
    const QRect pane = chart->Rects().ClientP;
    for (int i : {3, 40}) {
        chart->MouseMove({}, d[i].Pth.x(), pane.bottom() - 2);
        EXPECT_EQ(chart->OldSelDay(), d[i].d);
    }
    EXPECT_GT(CountColour(chart->TopBmp(), pane, qRgb(0x2E, 0xA6, 0xD3)), pane.height());
}

TEST_F(KLineChart, TabsRaiseKindsAndMarkTheBarKind) {
    const auto chart = Chart(Fixed, BarSeries(Wave(20)));
    QStringList raised;
    chart->OnLineTypeChange = [&](const QString& kind) { raised << kind; };
    // Each tab is clicked at its centre, in the order Rects lists them, and the kinds come back in
    // that order.
    for (const QRect& tab : chart->Rects().Tabs)
        chart->MouseDown(Qt::LeftButton, tab.center().x(), tab.center().y());
    EXPECT_EQ(raised, (QStringList{"T", "5", "D", "W", "M"}));
    // The last tab clicked leaves the chart on kind M.
    EXPECT_EQ(chart->ShapType(), "M");
}
} // namespace
