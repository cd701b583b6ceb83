/*
 * Builds the chart colours from the display settings and holds the small drawing helpers both
 * renderers share. FromSettings passes every configured colour through ColorAtAlpha at ForeAlpha;
 * only the background uses BackAlpha. The remaining free functions cover tab captions and fill,
 * integer text metrics, pen setup, vertically centred text, the cursor label and percent text.
 * Both pen helpers also clear the brush, so a later drawRect or drawEllipse draws only an outline.
 */
#include "ui/charts/ChartStyle.h"

#include "core/util/NumberRoutines.h"
#include "ui/ticker/GridColors.h"
#include "ui/ticker/TextMeasurer.h"

#include <QPainter>
#include <algorithm>

TChartStyle TChartStyle::FromSettings(const TSettings& s) {
    TChartStyle style;
    style.ForeAlpha = s.ForeAlpha;
    style.BackAlpha = s.BackAlpha;
    style.BackRgb = s.BackColor;
    style.Fore = ColorAtAlpha(s.ForeColor, s.ForeAlpha);
    style.Title = ColorAtAlpha(s.TitleFontColor, s.ForeAlpha);
    style.Back = ColorAtAlpha(s.BackColor, s.BackAlpha);
    style.Rise = ColorAtAlpha(s.rise, s.ForeAlpha);
    style.Fall = ColorAtAlpha(s.fall, s.ForeAlpha);
    style.Flat = ColorAtAlpha(s.flat, s.ForeAlpha);
    return style;
}

// A NaN difference fails both comparisons and gets the Flat colour.
QColor TChartStyle::Sign(double diff) const {
    if (diff > 0)
        return Rise;
    if (diff < 0)
        return Fall;
    return Flat;
}

QColor TChartStyle::Rgb(int rgb) const {
    return ColorAtAlpha(Argb(rgb), ForeAlpha);
}

QColor TChartStyle::TColor(int tcolor) const {
    // The red and blue bytes are swapped before the alpha is applied; a grey such as 0x808080 is
    // the same either way.
    return ColorAtAlpha(SwapRedBlue(Argb(tcolor)), ForeAlpha);
}

QString TabCaption(int i) {
    static const QString captions[5] = {QStringLiteral("分时"), QStringLiteral("五日"), QStringLiteral("日K"),
                                        QStringLiteral("周K"), QStringLiteral("月K")};
    // Out-of-range indexes are clamped rather than rejected: -1 gives 分时 and 7 gives 月K.
    return captions[std::clamp(i, 0, 4)];
}

QColor TabFill(const TChartStyle& style) {
    // The alpha is clamped, so BackAlpha 240 gives 260, which is stored as 255.
    return QColor(0x4B, 0x00, 0x82, std::clamp(style.BackAlpha + 20, 0, 255));
}

int TextW(const TTextMeasurer& m, const QFont& font, const QString& text) {
    // The measured width is converted with int(), which truncates toward zero.
    return int(MeasureTextWidth(m, font, text));
}

int TextH(const TTextMeasurer& m, const QFont& font, const QString& text) {
    return int(MeasureTextHeight(m, font, text));
}

void DrawTextIn(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align,
                const QColor& colour) {
    p.setPen(colour);
    // AlignVCenter is always added, and TextDontClip lets text wider than the box spill past its
    // edges instead of being cut.
    p.drawText(QRectF(box), int(align | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine), text);
}

void UseDashPen(QPainter& p, const QColor& colour) {
    QPen pen(colour, 1, Qt::DashLine);
    // A cosmetic pen stays 1 pixel wide whatever transform the painter has.
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void UseSolidPen(QPainter& p, const QColor& colour) {
    QPen pen(colour, 1, Qt::SolidLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void DrawCursorLabel(QPainter& p, const QRect& box, const QString& text) {
    p.fillRect(box, QColor(0x76, 0xC5, 0xE2));
    UseSolidPen(p, kCursorColour);
    // The rectangle is shrunk by one pixel at the right and bottom, so a 1-pixel outline drawn
    // with drawRect stays inside box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    DrawTextIn(p, box, text, Qt::AlignHCenter, Qt::black);
}

QString PercentText(double pct) {
    // The value is rounded to 2 decimals with RoundHalfEven first and then formatted with 2
    // decimals, so FormatPrice never has to round it again.
    return FormatPrice(2, RoundHalfEven(pct, 2)) + QLatin1Char('%');
}
