#pragma once
// A small retained-text renderer: a list of positioned text items painted
// into an ARGB image of the box's size, which its window composes with other
// blocks. Items are never clipped except by the image's edge.
//
// Layout measures through a TTextMeasurer, so it can be checked without fonts.

#include "core/boards/BoardColumns.h"
#include "core/util/Color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class TTextMeasurer;

// One text item of a box. A Width or Height of 0 means the text's measured size.
struct TQuillTxt {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    QString Txt;
    int FontSize = 9;
    int FontStype = 0; // 0 regular, 1 bold
    Argb Color = 0;    // drawn at ForeAlpha
    TBoardAlign Align = TBoardAlign::Near;
};

class TInfoBox {
public:
    // measurer: nullptr measures with the font engine.
    TInfoBox(int vLeft, int vTop, int vWidth, int vHeight, bool vClearBack,
             const TTextMeasurer* measurer = nullptr);

    // Appends one item and repaints (unless Loading).
    void AddTxt(int vX, int vY, int vW, int vH, const QString& vTxt, int vFontSize, int vFontStype,
                Argb vColor, TBoardAlign vAlign);
    // Empties the item list; no repaint.
    void ClearTxt() { FTxtLst.clear(); }
    void PaintMap();

    // The height of a row of text in that size: "国" measured, plus 1.
    float GetRowH(int vFontSize) const;
    // The width of the text in a regular font of that size, plus 1.
    float GetTxtWidth(const QString& vTxt, int vFontSize) const;
    // Where an item is drawn, in the box's coordinates.
    QRectF ItemRect(const TQuillTxt& item) const;
    // The union of every item's rectangle (empty without items).
    QRectF UsedRect() const;

    // The box's place in its window and its outer size.
    QRect BorderRec() const { return QRect(FLeft, FTop, FRecBorder.width(), FRecBorder.height()); }
    // Places and sizes the box, then paints it at the new size.
    void SetBorderRec(const QRect& r);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    // Null until the first paint, and while the box is not on show.
    const QImage& Bitmap() const { return FBitmap; }
    // Asked at each paint when set: a box not on show drops its image
    // instead, and is painted whole when next asked.
    std::function<bool()> OnShow;
    void ReleaseBitmap() { FBitmap = QImage(); }
    const std::vector<TQuillTxt>& TxtLst() const { return FTxtLst; }

    bool Loading() const { return FLoading; }
    // Ending a load paints once.
    void SetLoading(bool v);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v);
    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& v);

private:
    QFont ItemFont(const TQuillTxt& item) const;
    QSize BitmapSize() const;

    QRect FRecBorder;
    int FLeft = 0, FTop = 0;
    bool FLoading = false;
    bool FClearBack = true;
    QImage FBitmap;
    int FFontSize = 9;
    QString FFontName;
    const TTextMeasurer& FMeasurer;
    std::vector<TQuillTxt> FTxtLst;
};
