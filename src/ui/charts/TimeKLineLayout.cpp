/*
 * Turns text sizes into the intraday chart's rectangles. LayoutTimeKLine shrinks the area by a
 * margin and sizes the left and right scale columns to their widest text. It then stacks the
 * switched-on header strips downward, takes the volume pane from the bottom and keeps one text
 * line for the time axis, and the price pane gets what is left. LayoutTabs spreads the five tabs
 * across the tab strip.
 */
#include "ui/charts/TimeKLineLayout.h"

#include "core/util/NumberRoutines.h"
#include "ui/charts/ChartStyle.h"

#include <cmath>

void LayoutTabs(const TTextMeasurer& m, const QFont& font, int x, int y, int height, QRect (&tabs)[5]) {
    const int w = TextW(m, font, QStringLiteral("分时分时"));
    for (int i = 0; i < 5; ++i)
        tabs[i] = QRect(x + i * (w + 2), y, w, height);
}

TTimeKLineRects LayoutTimeKLine(const TTextMeasurer& m, const QFont& font, const TTimeKLineSwitches& on,
                                const QRect& rec, double lastPrice, double highest, int decimals) {
    TTimeKLineRects r;
    const int a = TextW(m, font, QStringLiteral("国"));
    const int b = TextH(m, font, QStringLiteral("国"));
    // The margin is half the width of one wide character, taken off every side of rec.
    const int mg = a / 2;
    const int L = on.LMark ? TextW(m, font, FormatPrice(decimals, lastPrice)) : 0;
    int R = 0;
    if (on.RMark) {
        // With no previous close the widest percentage is taken as -99.00%.
        const QString widest =
            lastPrice == 0 ? QStringLiteral("-99.00%") : PercentText(-(highest / lastPrice * 100));
        R = TextW(m, font, widest);
    }
    const QRect work = rec.adjusted(mg, mg, -mg, -mg);
    const int x = work.x() + L;
    const int W = work.width() - L - R;
    int y = work.y();
    int H = work.height();
    if (on.MinInfo) {
        r.MinInfo = QRect(x, y, W, b);
        y += b;
        H -= b;
    }
    if (on.BasInfo) {
        r.BasInfo = QRect(x, y, W, b);
        y += b;
        H -= b;
    }
    if (on.LineType) {
        r.LineType = QRect(x, y, W, b + 2);
        LayoutTabs(m, font, x, y, b + 2, r.Tabs);
        y += b + 2;
        H -= b + 2;
    }
    if (on.Info) {
        r.Info = QRect(x, y, W, b);
        y += b;
        H -= b;
    }
    if (on.ClientV) {
        // The volume pane is a quarter of the height left after the header strips, truncated, and
        // sits on the work area's bottom edge: with 203 pixels left it gets 50.
        const int VH = int(std::trunc(H / 4.0));
        const int vy = BottomOf(work) - VH;
        r.ClientV = QRect(x, vy, W, VH);
        r.LeftV = QRect(mg, vy, L, VH);
        r.RightV = QRect(x + W, vy, R, VH);
        H -= VH;
    }
    if (on.Time)
        H -= b;
    r.ClientP = QRect(x, y, W, H);
    r.yc_Y = y + H / 2;
    r.LeftPrice = QRect(mg, y, L, H);
    r.RightPct = QRect(x + W, y, R, H);
    if (on.Time)
        r.Time = QRect(x, y + H, W, b);
    return r;
}
