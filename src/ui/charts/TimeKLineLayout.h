#pragma once
// Where the parts of the intraday chart go. Pure arithmetic on text sizes, so
// it is checked with a fixed-size measurer, without fonts.

#include <QFont>
#include <QRect>

class TTextMeasurer;

struct TTimeKLineSwitches {
    bool MinInfo = false;
    bool BasInfo = true, LineType = true, Info = true, Time = true, LMark = true, RMark = true,
         ClientV = true;
};

struct TTimeKLineRects {
    QRect MinInfo, BasInfo, LineType, Info, ClientP, Time, LeftPrice, RightPct, ClientV, LeftV, RightV;
    QRect Tabs[5];
    int yc_Y = 0; // the middle line of the price pane: the previous close
};

// `rec` is the border shrunk by one pixel. `highest` is the largest distance
// of a received price from the previous close.
TTimeKLineRects LayoutTimeKLine(const TTextMeasurer& m, const QFont& font, const TTimeKLineSwitches& on,
                                const QRect& rec, double lastPrice, double highest, int decimals);

// The five tabs from x, each as wide as "分时分时", 2 pixels apart.
void LayoutTabs(const TTextMeasurer& m, const QFont& font, int x, int y, int height, QRect (&tabs)[5]);
