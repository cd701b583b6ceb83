#pragma once
// Where the parts of the K-line chart go. Pure arithmetic on text sizes.

#include <QFont>
#include <QRect>

class TTextMeasurer;

struct TDayKLineSwitches {
    bool BasInfo = true, LineType = true, MAInfo = true, Day = true, LMark = true, RMark = true,
         ClientV = true, RollBar = true;
};

struct TDayKLineRects {
    QRect BasInfo, LineType, Info, ClientP, Day, LeftPrice, RightPrice, ClientV, LeftV, RightV, RollBar;
    QRect Tabs[5];
    int ScaleWidth = 0; // f: the width of either scale column
};

// `rec` is the border shrunk by one pixel. `hasBars` false measures "0.00"
// for the price column.
TDayKLineRects LayoutDayKLine(const TTextMeasurer& m, const QFont& font, const TDayKLineSwitches& on,
                              const QRect& rec, bool hasBars, double highest, double largestVolume);
