/*
 * Keeps a list of positioned text items and paints them all into an ARGB image the size of the
 * box's border rectangle. Adding an item, ending a load or changing the box's size repaints the
 * whole image. A repaint is skipped while loading, and drops the image when the OnShow callback
 * says the box is not on show. Item sizes come from the given measurer unless the item fixes them,
 * and UsedRect reports how far the items really reach, which callers use to size boxes.
 */
#include "ui/overview/InfoBox.h"

#include "core/settings/Settings.h"
#include "ui/ticker/GridColors.h"
#include "ui/ticker/TextMeasurer.h"

#include <QPainter>
#include <algorithm>

namespace {
// One font-engine measurer shared by every box built without its own.
const TTextMeasurer& FontMeasurer() {
    static const TFontTextMeasurer measurer;
    return measurer;
}

// Near is left, Center is centred and any other value is right; every item is centred vertically
// and never clipped, so long text spills past its rectangle.
int AlignFlags(TBoardAlign a) {
    const int h = a == TBoardAlign::Near     ? Qt::AlignLeft
                  : a == TBoardAlign::Center ? Qt::AlignHCenter
                                             : Qt::AlignRight;
    return h | Qt::AlignVCenter | Qt::TextDontClip;
}
} // namespace

TInfoBox::TInfoBox(int vLeft, int vTop, int vWidth, int vHeight, bool vClearBack,
                   const TTextMeasurer* measurer)
    : FRecBorder(0, 0, vWidth, vHeight), FLeft(vLeft), FTop(vTop), FClearBack(vClearBack),
      FFontSize(Settings()->FontSize), FFontName(Settings()->Font),
      FMeasurer(measurer ? *measurer : FontMeasurer()) {}

QSize TInfoBox::BitmapSize() const {
    // The image is at least 20 by 18, so a border of 0 by 0 still gives a 20 by 18 image rather
    // than a null one.
    return QSize(std::max(20, FRecBorder.width()), std::max(18, FRecBorder.height()));
}

void TInfoBox::AddTxt(int vX, int vY, int vW, int vH, const QString& vTxt, int vFontSize, int vFontStype,
                      Argb vColor, TBoardAlign vAlign) {
    FTxtLst.push_back(TQuillTxt{vX, vY, vW, vH, vTxt, vFontSize, vFontStype, vColor, vAlign});
    PaintMap();
}

QFont TInfoBox::ItemFont(const TQuillTxt& item) const {
    QFont font(FFontName, item.FontSize);
    // Bit 0 of the style selects bold; the other bits are ignored.
    font.setBold(item.FontStype & 1);
    return font;
}

QRectF TInfoBox::ItemRect(const TQuillTxt& item) const {
    const QFont font = ItemFont(item);
    // Only a positive width or height is kept; zero or a negative value takes the measured size.
    const float w = item.Width > 0 ? float(item.Width) : MeasureTextWidth(FMeasurer, font, item.Txt);
    const float h = item.Height > 0 ? float(item.Height) : MeasureTextHeight(FMeasurer, font, item.Txt);
    return QRectF(item.Left, item.Top, w, h);
}

QRectF TInfoBox::UsedRect() const {
    QRectF used;
    for (const TQuillTxt& item : FTxtLst) {
        // A far-aligned text wider than its rectangle runs out to the left.
        QRectF r = ItemRect(item);
        const float textW = MeasureTextWidth(FMeasurer, ItemFont(item), item.Txt);
        // E.g. a Far item 40 wide whose text measures 52 grows 12 to the left; Center grows 6 on
        // each side; Near grows 12 to the right.
        if (textW > r.width()) {
            const qreal extra = textW - r.width();
            r.adjust(item.Align == TBoardAlign::Far      ? -extra
                     : item.Align == TBoardAlign::Center ? -extra / 2
                                                         : 0,
                     0,
                     item.Align == TBoardAlign::Near     ? extra
                     : item.Align == TBoardAlign::Center ? extra / 2
                                                         : 0,
                     0);
        }
        // Uniting with the null rectangle it starts as gives the first item's rectangle; with no
        // items the result stays null.
        used = used.united(r);
    }
    return used;
}

void TInfoBox::PaintMap() {
    if (FLoading)
        return;
    if (OnShow && !OnShow()) {
        FBitmap = QImage();
        return;
    }
    // A new image only when the size changed; otherwise the old one is refilled in place.
    if (FBitmap.size() != BitmapSize())
        FBitmap = QImage(BitmapSize(), QImage::Format_ARGB32_Premultiplied);
    const auto s = Settings();
    // A clear-back box starts transparent, so whatever its window composes beneath shows through.
    FBitmap.fill(FClearBack ? QColor(Qt::transparent) : ColorAtAlpha(s->BackColor, s->BackAlpha));
    QPainter p(&FBitmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const TQuillTxt& item : FTxtLst) {
        p.setFont(ItemFont(item));
        p.setPen(ColorAtAlpha(item.Color, s->ForeAlpha));
        p.drawText(ItemRect(item), AlignFlags(item.Align), item.Txt);
    }
}

float TInfoBox::GetRowH(int vFontSize) const {
    return MeasureTextHeight(FMeasurer, QFont(FFontName, vFontSize), QStringLiteral("国"));
}

float TInfoBox::GetTxtWidth(const QString& vTxt, int vFontSize) const {
    return MeasureTextWidth(FMeasurer, QFont(FFontName, vFontSize), vTxt);
}

void TInfoBox::SetBorderRec(const QRect& r) {
    FLeft = r.x();
    FTop = r.y();
    // Only the size affects the image, so a move alone updates the position and skips the repaint.
    if (r.size() == FRecBorder.size())
        return;
    FRecBorder = QRect(QPoint(0, 0), r.size());
    PaintMap();
}

void TInfoBox::SetLoading(bool v) {
    FLoading = v;
    if (!v)
        PaintMap();
}

void TInfoBox::SetFontSize(int v) {
    // Stored only: each item keeps its own font size and nothing is repainted.
    FFontSize = v;
}

void TInfoBox::SetFontName(const QString& v) {
    // ItemFont reads the name, so it takes effect at the next paint; no repaint here.
    FFontName = v;
}
