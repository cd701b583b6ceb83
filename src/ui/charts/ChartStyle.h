#pragma once
// What both chart renderers draw with: the display settings' colours at their
// alpha bytes, the chart font, and the small drawing steps they share.

#include "core/settings/Settings.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class TTextMeasurer;

struct TChartStyle {
    QColor Fore, Title, Back, Rise, Fall, Flat;
    int ForeAlpha = 100;
    int BackAlpha = 20;
    Argb BackRgb = 0xff0000ff;

    static TChartStyle FromSettings(const TSettings& s);
    // rise above zero, fall below, flat at zero.
    QColor Sign(double diff) const;
    // An RGB colour (#RRGGBB) at ForeAlpha.
    QColor Rgb(int rgb) const;
    // A Windows colour integer ($00BBGGRR) at ForeAlpha.
    QColor TColor(int tcolor) const;
};

// The five kind tabs, left to right, and the kind code each one raises.
inline constexpr const char* kTabKinds[5] = {"T", "5", "D", "W", "M"};
QString TabCaption(int i);
// The tab fill: #4B0082 at BackAlpha + 20, at most 255.
QColor TabFill(const TChartStyle& style);

// Text measured as the layout measures it (truncated, plus one).
int TextW(const TTextMeasurer& m, const QFont& font, const QString& text);
int TextH(const TTextMeasurer& m, const QFont& font, const QString& text);

// Draws without clipping, vertically centred in `box`; `align` is the
// horizontal alignment.
void DrawTextIn(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
                const QColor& colour);
// A 1-pixel dashed pen.
void UseDashPen(QPainter& p, const QColor& colour);
void UseSolidPen(QPainter& p, const QColor& colour);
// A small label box: #2EA6D3 border, #76C5E2 fill, black centred text.
void DrawCursorLabel(QPainter& p, const QRect& box, const QString& text);
inline const QColor kCursorColour(0x2E, 0xA6, 0xD3);

// RoundTo(x, -2) printed "###,###,##0.00" followed by "%".
QString PercentText(double pct);
// The right edge as X + Width, as the layout counts it.
inline int RightOf(const QRect& r) {
    return r.x() + r.width();
}
inline int BottomOf(const QRect& r) {
    return r.y() + r.height();
}
