/*
 * Computes every rectangle of the K-line chart from text sizes and the on/off switches. The work
 * area is rec inset on all sides by half the width of 国. The header, tab strip and MA line stack
 * down from the top, and the roll bar sits at the bottom. The height left over goes three quarters
 * to the price pane, then the optional date row, then the lower pane. The left and right scale
 * columns flank the panes and both have width f.
 */
#include "ui/charts/DayKLineLayout.h"

#include "core/util/NumberRoutines.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/RollBar.h"
#include "ui/charts/TimeKLineLayout.h"

#include <algorithm>
#include <cmath>

TDayKLineRects LayoutDayKLine(const TTextMeasurer& m, const QFont& font, const TDayKLineSwitches& on,
                              const QRect& rec, bool hasBars, double highest, double largestVolume) {
    TDayKLineRects r;
    const int a = TextW(m, font, QStringLiteral("国"));
    const int c = TextH(m, font, QStringLiteral("国"));
    // f is the widest of "万手", the highest price with 2 decimals, and the largest volume in units
    // of 10000 with 1 decimal. For example, a highest price of 1234.56 measures "1234.56".
    const int f = std::max({TextW(m, font, QStringLiteral("万手")),
                            TextW(m, font, hasBars ? FormatPrice(2, highest) : QStringLiteral("0.00")),
                            TextW(m, font, FormatPrice(1, largestVolume / 10000))});
    r.ScaleWidth = f;
    const int L = on.LMark ? f : 0;
    const int R = on.RMark ? f : 0;
    const int mg = a / 2;
    const QRect work = rec.adjusted(mg, mg, -mg, -mg);
    const int x = work.x() + L;
    const int W = work.width() - L - R;
    int y = work.y();
    int t = work.height();
    if (on.BasInfo) {
        r.BasInfo = QRect(x, work.y(), W, c);
        y += c;
        t -= c;
    }
    if (on.LineType) {
        r.LineType = QRect(x, y, W, c + 2);
        // The tab rectangles are placed by LayoutTabs along the same strip, at the strip's y and
        // height c + 2.
        LayoutTabs(m, font, x, y, c + 2, r.Tabs);
        y += c + 2;
        t -= c + 2;
    }
    if (on.MAInfo) {
        r.Info = QRect(x, y, W, c);
        y += c;
        t -= c;
    }
    if (on.RollBar) {
        r.RollBar = QRect(x, BottomOf(work) - TRollBar::kHeight, W, TRollBar::kHeight);
        t -= 22;
    }
    if (on.Day)
        t -= c;
    // With the lower pane on, the price pane gets three quarters of t, truncated. For example, t =
    // 401 gives ph = 300 and the lower pane gets 101.
    const int ph = on.ClientV ? int(std::trunc(t * 3.0 / 4.0)) : t;
    r.ClientP = QRect(x, y, W, ph);
    // The scale columns start at x = mg, the work area's left edge. The panes start L pixels
    // further right, so the left column ends exactly where the panes begin.
    r.LeftPrice = QRect(mg, y, L, ph);
    r.RightPrice = QRect(RightOf(r.ClientP), y, R, ph);
    int start = BottomOf(r.ClientP);
    if (on.Day) {
        r.Day = QRect(x, start, W, c);
        start += c;
    }
    if (on.ClientV) {
        // The lower pane begins below the date row when that row is shown, and directly below the
        // price pane otherwise.
        r.ClientV = QRect(x, start, W, t - ph);
        r.LeftV = QRect(mg, start, L, t - ph);
        r.RightV = QRect(RightOf(r.ClientV), start, R, t - ph);
    }
    return r;
}
