/*
 * Paints the board into an off-screen bitmap: the optional main title, the column titles, then
 * rows from FStartPos down to the bottom of the area, and scroll marks when not all rows fit.
 * PaintMap drives it. Each PaintRow stores the row's FTop and FHight, which the input code uses
 * for hit tests, and each paint resets FShowRows to the number of rows drawn. Cell colours come
 * from CellColor, and text goes through one of two size-limited caches, one per font.
 */
#include "core/boards/DataRec.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"
#include "ui/boards/QuillGrid.h"
#include "ui/ticker/GridColors.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace {
// A cache of laid-out texts grows with every new price; start it afresh now and then.
constexpr int kMaxCachedTexts = 4000;

int AlignFlags(TBoardAlign a) {
    const int h = a == TBoardAlign::Near     ? Qt::AlignLeft
                  : a == TBoardAlign::Center ? Qt::AlignHCenter
                                             : Qt::AlignRight;
    return h | Qt::AlignVCenter;
}

// Picks the rise, fall or flat colour by the sign of x; exactly 0 is flat.
Argb BySign(const TSettings& s, double x) {
    return x > 0 ? s.rise : x < 0 ? s.fall : s.flat;
}

double NumberWithoutPercent(QString text) {
    text.remove(QLatin1Char('%'));
    return StrToFloatDef(text);
}
} // namespace

// Drops the whole cache once it holds more than kMaxCachedTexts entries. The font is set on every
// call, so the cache always lays out with the font the caller draws with.
TTextCache& TQuillGrid::CacheFor(bool bold) {
    TTextCache& cache = bold ? FBoldTexts : FTexts;
    const QFont& font = bold ? FBFont : FFont;
    if (cache.Count() > kMaxCachedTexts)
        cache = TTextCache();
    cache.UseFont(font);
    return cache;
}

QColor TQuillGrid::CellColor(const TDataRec& rec, const quill::TField& f, const QString& text) const {
    const auto s = Settings();
    Argb c = s->ForeColor;
    // A suspended row's "-" is a missing value: not flat, not fallen.
    if (text == QLatin1String("-") && FColorField.isEmpty())
        return ColorAtAlpha(c, s->ForeAlpha);
    // With a colour field, every cell of the row takes its colour from the sign of that field's
    // integer value, e.g. Way "-1" gives fall. Otherwise the column's colour type decides: for
    // cltypUpDown0, "-1.2%" is read as -1.2; cltypUpDownY compares the cell with yesterday's last
    // price and keeps ForeColor when that price is empty.
    if (!FColorField.isEmpty()) {
        c = BySign(*s, double(StrToIntDef(rec.Value(FColorField))));
    } else if (f.FColorType == TColorType::cltypUpDown0) {
        c = BySign(*s, NumberWithoutPercent(text));
    } else if (f.FColorType == TColorType::cltypUpDownY) {
        const QString last = rec.Value(FFieldList.YesterdayLastPriceField());
        if (!last.isEmpty())
            c = BySign(*s, StrToFloatDef(text) - StrToFloatDef(last));
    }
    return ColorAtAlpha(c, s->ForeAlpha);
}

void TQuillGrid::PaintMap(bool vUpdateForm) {
    // Nothing is drawn while loading, or when drawing is limited to a shown form that is hidden;
    // the bitmap then keeps its last content.
    if (FLoading || (FDrawOnlyWhenShown && FForm && !FForm->isVisible()))
        return;
    const auto s = Settings();
    FitBitmap();
    FBitmap.fill(FClearBack ? QColor(Qt::transparent) : ColorAtAlpha(s->BackColor, s->BackAlpha));
    {
        QPainter p(&FBitmap);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (FShowMainTitle) {
            p.setFont(FFont);
            p.setPen(ColorAtAlpha(s->TitleFontColor, s->ForeAlpha));
            const QRectF box(FRecNeed.x() + 10, 10, FRecNeed.width() - 20, FMainTitleHeight);
            p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip,
                       FMainTitle);
        }
        if (FShowTitle)
            PaintTitles(p);
        if (FStartPos < FRowLst.Count()) {
            float y = FRowLst.Top();
            const float bottom = float(FRec.y() + FRec.height() - 10);
            int painted = 0;
            for (int i = FStartPos; i < FRowLst.Count(); ++i) {
                y = PaintRow(p, *FRowLst.At(i), y);
                // Every row drawn counts, including one that crosses the bottom and rows of height
                // 0. Example: with Top 50, row height 20 and bottom 300, y is 310 after 13 rows,
                // so FShowRows is 13.
                FShowRows = ++painted;
                if (y > bottom)
                    break;
            }
            p.setPen(ColorAtAlpha(s->ForeColor, s->ForeAlpha));
            PaintScrollMarks(p);
        }
    }
    if (vUpdateForm)
        Deliver();
}

void TQuillGrid::PaintTitles(QPainter& p) {
    const auto s = Settings();
    p.setPen(ColorAtAlpha(s->TitleFontColor, s->ForeAlpha));
    TTextCache& cache = CacheFor(false);
    p.setFont(cache.Font());
    const float y = FMainTitleHeight + 10;
    for (int i = 0; i < FFieldList.Count(); ++i) {
        const quill::TField& f = *FFieldList.At(i);
        if (!f.Fvisible)
            continue;
        cache.Draw(p, QRectF(f.FLeft, y, f.FWidth, FRowHeight), AlignFlags(f.FAlign), f.TitleText());
    }
}

float TQuillGrid::PaintRow(QPainter& p, quill::TRow& row, float y) {
    const auto s = Settings();
    row.FTop = y;
    const TDataRec* rec = RecordOf(row);
    // SelTagType 1 fills the band, and any other non-zero value underlines it. With 0, PaintCells
    // marks the current row by bold text instead. The mark is drawn even for a row without a
    // record.
    if (row.FCurRow && s->SelTagType != 0) {
        const QRectF band(10, y, FFieldList.FWidth, FRowHeight);
        if (s->SelTagType == 1) {
            p.fillRect(band, ColorAtAlpha(s->SelTagColor, s->PlusAlpha));
        } else {
            p.setPen(ColorAtAlpha(s->SelTagColor, s->ForeAlpha));
            const float line = y + FRowHeight - 1;
            p.drawLine(QPointF(band.left(), line), QPointF(band.right(), line));
        }
    }
    if (!rec) {
        row.FHight = 0;
        return y;
    }
    float height = 0;
    if (FCustomDraw) {
        for (int i = 0; i < FFieldList.Count(); ++i) {
            if (!FFieldList.At(i)->Fvisible || !OnCustomPaint)
                continue;
            int used = 0;
            // The callback reports in used the height it drew, and the row takes the largest
            // height reported.
            OnCustomPaint(this, p, rec, QRectF(10, y, FFieldList.FWidth, 0), row.FCurRow, used);
            height = std::max(height, float(used));
        }
    } else {
        PaintCells(p, *rec, row.FCurRow && s->SelTagType == 0, y, height);
    }
    row.FHight = height;
    return y + height;
}

void TQuillGrid::PaintCells(QPainter& p, const TDataRec& rec, bool bold, float y, float& height) {
    TTextCache& cache = CacheFor(bold);
    p.setFont(cache.Font());
    for (int i = 0; i < FFieldList.Count(); ++i) {
        const quill::TField& f = *FFieldList.At(i);
        if (!f.Fvisible)
            continue;
        const QString text = rec.Value(f.FCode);
        p.setPen(CellColor(rec, f, text));
        cache.Draw(p, QRectF(f.FLeft, y, f.FWidth, FRowHeight), AlignFlags(f.FAlign), text);
        // The height becomes the rounded row height as soon as one column is visible; with none
        // visible it stays 0.
        height = std::max(height, std::round(FRowHeight));
    }
}

void TQuillGrid::PaintScrollMarks(QPainter& p) {
    if (FShowRows <= 0 || FShowRows >= FRowLst.Count())
        return;
    const float r = float(FRecNeed.x() + FRecNeed.width());
    const float top = FRowLst.At(FStartPos)->FTop;
    const float bottom = float(FRec.y() + FRec.height());
    const QPolygonF up({QPointF(r - 14, top), QPointF(r - 18, top + 7), QPointF(r - 10, top + 7)});
    const QPolygonF down({QPointF(r - 14, bottom), QPointF(r - 18, bottom - 7), QPointF(r - 10, bottom - 7)});
    p.drawPolygon(up);
    p.drawPolygon(down);
    // The track runs from 7 px below the first row to 7 px above the area bottom. Example: top 50,
    // bottom 300, 40 rows, 10 shown and FStartPos 20 give length 237/40*10 = 59.25 and offset
    // round(118.5) = 119. The bar's lines are then drawn at 176 and 235.
    const float length = (bottom - 14 - top + 1) / float(FRowLst.Count()) * float(FShowRows);
    const float offset = std::round(float(FStartPos) / float(FShowRows) * length);
    const float first = top + 7 + offset;
    p.drawLine(QPointF(r - 18, first), QPointF(r - 10, first));
    const float second = first + std::round(length);
    p.drawLine(QPointF(r - 18, second), QPointF(r - 10, second));
}
