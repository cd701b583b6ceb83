// Painting the ticker grid: a paint records the whole window as a picture,
// background first, then the title row, the sector titles and rows; the
// window draws that picture at each of its own paint events.
#include "ui/ticker/StockGrid.h"

#include "core/AppGlobals.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"
#include "ui/ticker/GridColors.h"

#include <QPainter>
#include <mutex>

namespace {
constexpr float kLeft = 10;
constexpr float kTitleTop = 10;
// Cell text sits this far below the row's top.
constexpr float kCellDrop = 2;
// Opaque colours of the price flash; PaintMap draws them at half the background's alpha.
constexpr Argb kFlashUp = 0xffff0000;
constexpr Argb kFlashDown = 0xff00ff00;

// Near, and any value not listed, aligns left.
int AlignFlags(TFieldAlign a) {
    switch (a) {
    case TFieldAlign::Center:
        return Qt::AlignHCenter;
    case TFieldAlign::Far:
        return Qt::AlignRight;
    case TFieldAlign::Near:
        break;
    }
    return Qt::AlignLeft;
}

// Only the ordering field gets an arrow, and only for the order types "desc" and "asc"; any other
// type shows none.
QString SortArrow(const TStockGridModel& m, const TStockField& f) {
    if (m.OrderField() != f.FieldCode)
        return {};
    if (m.OrderType() == u"desc")
        return QStringLiteral("▼");
    if (m.OrderType() == u"asc")
        return QStringLiteral("▲");
    return {};
}

// Edges rounded one by one, so rows that meet still meet without overlapping.
QRect WholePixels(const QRectF& r) {
    // Example: a row from y 20.5 to 40.5 fills pixel rows 21 to 40, and the next row from 40.5
    // starts at 41, so no pixel row is painted twice or skipped.
    return QRect(QPoint(qRound(r.left()), qRound(r.top())),
                 QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1));
}

// Records by lower-case id, the first of equal ids winning as in a search of
// the list. Valid while the list's lock is held.
QHash<QString, const TStockRec*> RecordsById(const TStockList& list) {
    QHash<QString, const TStockRec*> byId;
    byId.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        // Lower-cased so the lookup in ReadShownValues ignores case.
        const QString id = list.At(i)->StockID().toLower();
        if (!byId.contains(id))
            byId.insert(id, list.At(i));
    }
    return byId;
}
} // namespace

// Everything a paint takes from the settings, read once per paint.
struct TStockGrid::TPaintStyle {
    // Held for the whole paint so the settings snapshot stays alive while the picture is recorded.
    std::shared_ptr<const TSettings> S;
    QColor Back, Fore, Title, SelBand, SelLine, FlashUp, FlashDown;
    float RWidth = 0;
    float RowHeight = 0;
    float RowWidth = 0;
};

// The quote values one row draws, copied out of the watch list under its lock.
struct TStockGrid::TRowValues {
    bool HasRecord = false;
    QString Name, Price, YesterdayClose;
    std::vector<QString> Cells; // one per shown field
};

void TStockGrid::PaintMap() {
    // Returns with the previous picture untouched while loading, before data is ready, or with an
    // empty window.
    if (FModel.Loading() || !DataReady || FWindowSize.isEmpty())
        return;
    TPaintStyle style;
    style.S = Settings();
    const TSettings& s = *style.S;
    FRegularText.UseFont(GridFont(s, false));
    FBoldText.UseFont(GridFont(s, true));
    style.Back = ColorAtAlpha(s.BackColor, s.BackAlpha);
    style.Fore = ColorAtAlpha(s.ForeColor, s.ForeAlpha);
    style.Title = ColorAtAlpha(s.TitleFontColor, s.ForeAlpha);
    style.SelBand = ColorAtAlpha(s.SelTagColor, s.PlusAlpha);
    style.SelLine = ColorAtAlpha(s.SelTagColor, s.ForeAlpha);
    style.FlashUp = ColorAtAlpha(kFlashUp, s.BackAlpha / 2);
    style.FlashDown = ColorAtAlpha(kFlashDown, s.BackAlpha / 2);
    // Width of the "R" marker cell drawn at a row's left.
    style.RWidth = MeasureTextWidth(*FMeasurer, FRegularText.Font(), QStringLiteral("R"));
    style.RowHeight = FGeometry.RowHeight;
    style.RowWidth = FGeometry.ColumnsRight;

    // Prices move between paints, so a column sort is applied again here.
    FModel.SortAllBKs();
    // Rows are placed after the sort so their places follow the new order; collapsed sectors are
    // not placed.
    for (const auto& bk : FModel.BKs()) {
        if (bk->Expand())
            PlaceRows(bk.get());
    }
    // All quote values are copied under the list's lock before recording starts, so the lock is
    // never held while drawing.
    const std::vector<TSectorValues> values = ReadShownValues();

    FPicture.Begin(FWindowSize, style.Back);
    if (FModel.ShowTitle())
        PaintTitle(style);
    for (int i = 0; i < FModel.BKCount(); ++i) {
        // On closing, the partly recorded picture stays, FImageStale is not set and Repainted is
        // not called.
        if (AppClosing)
            return;
        // values has exactly BKCount entries from ReadShownValues, indexed like the sectors.
        PaintBK(style, FModel.BK(i), values[size_t(i)]);
    }
    if (AppClosing)
        return;
    // Image() redraws from the new picture only on its next call.
    FImageStale = true;
    if (FActions.Repainted)
        FActions.Repainted();
}

void TStockGrid::DrawPicture(QPainter& p) const {
    FPicture.Draw(p, FRegularText, FBoldText);
    // The overlay blends over the picture even when the caller painted with Source mode, and is
    // skipped for an empty picture.
    if (FActions.PaintOverlay && !FPicture.IsEmpty()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        FActions.PaintOverlay(p, FPicture.Size());
    }
}

const QImage& TStockGrid::Image() const {
    // The cached image is reused until PaintMap records a new picture; FImage and FImageStale
    // change inside this const method.
    if (!FImageStale)
        return FImage;
    FImageStale = false;
    // A new image is made when the size changed or another QImage shares the data, so drawing
    // never alters a copy handed out earlier.
    if (FImage.size() != FPicture.Size() || !FImage.isDetached())
        FImage = QImage(FPicture.Size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&FImage);
    // Source mode replaces the old frame's pixels with the picture's, alpha included, instead of
    // blending onto them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    DrawPicture(p);
    return FImage;
}

std::vector<TStockGrid::TSectorValues> TStockGrid::ReadShownValues() const {
    const auto& shown = FModel.FieldList().ShownFields();
    // One entry per sector; a collapsed sector's entry stays empty, and PaintBK returns before
    // reading rows for it.
    std::vector<TSectorValues> out(size_t(FModel.BKCount()));
    std::lock_guard lock(FQuotes.mutex());
    // Built under the lock because its record pointers are valid only while the lock is held.
    const QHash<QString, const TStockRec*> byId = RecordsById(FQuotes);
    for (int b = 0; b < FModel.BKCount(); ++b) {
        const TBK* bk = FModel.BK(b);
        if (!bk->Expand())
            continue;
        TSectorValues& rows = out[size_t(b)];
        rows.resize(size_t(bk->Count()));
        for (int i = 0; i < bk->Count(); ++i) {
            const TStockRec* rec = byId.value(bk->Row(i)->StockID().toLower());
            TRowValues& v = rows[size_t(i)];
            // A row whose id has no record keeps no cells; PaintRow then draws only the selection
            // mark.
            v.HasRecord = rec != nullptr;
            if (!rec)
                continue;
            v.Name = rec->StockName;
            v.Price = rec->CurrentPrice;
            v.YesterdayClose = rec->YesterdayLastPrice;
            v.Cells.reserve(shown.size());
            for (const TStockField* f : shown)
                v.Cells.push_back(rec->Value(f->FieldCode));
        }
    }
    return out;
}

void TStockGrid::PaintTitle(const TPaintStyle& style) {
    for (const TStockField* f : FModel.FieldList().ShownFields()) {
        const TColumnPlace column = FGeometry.Column(f);
        const QRectF rect(column.Left, kTitleTop, column.Width, style.RowHeight);
        FPicture.Text(rect, Qt::AlignCenter, true, style.Title, f->Name + SortArrow(FModel, *f));
    }
}

void TStockGrid::PaintBK(const TPaintStyle& style, TBK* bk, const TSectorValues& values) {
    // The sector title is drawn even when the sector is collapsed, in bold while the sector is
    // current.
    if (FModel.ShowBKTitle()) {
        FPicture.Text(QRectF(0, FGeometry.Sector(bk).Top, WindowWidth(), style.RowHeight),
                      Qt::AlignHCenter | Qt::AlignTop, bk->CurBK(), style.Title, bk->BkName());
    }
    if (!bk->Expand())
        return;
    // Stops at the shorter of the row count and the rows read, should rows be added after the
    // values were read.
    for (int i = 0; i < bk->Count() && i < int(values.size()); ++i) {
        if (AppClosing)
            return;
        PaintRow(style, bk->Row(i), values[size_t(i)]);
    }
}

void TStockGrid::PaintRow(const TPaintStyle& style, TRow* row, const TRowValues& values) {
    const TSettings& s = *style.S;
    // Marked only when both the row and its sector are current.
    const bool current = row->CurRow() && row->BK()->CurBK();
    const float top = FGeometry.RowTop(row);
    const QRectF rect(kLeft, top, style.RowWidth, style.RowHeight);
    // SelTagType 1 fills a band, any other non-zero value draws a bottom line, and 0 draws the
    // text bold instead.
    if (current && s.SelTagType == 1) {
        FPicture.Fill(rect, style.SelBand);
    } else if (current && s.SelTagType != 0) {
        // Half a pixel down: the line covers exactly the row's last pixel row.
        const qreal y = rect.bottom() - 1 + 0.5;
        // With top 30 and height 20 the line runs at y 49.5, and a one-pixel flat-capped pen then
        // covers pixel row 49 only.
        FPicture.Line(QLineF(rect.left(), y, rect.right(), y),
                      QPen(style.SelLine, 1, Qt::SolidLine, Qt::FlatCap));
    }
    if (!values.HasRecord)
        return;
    if (!values.Name.isEmpty())
        row->UpdatedData = true;
    if (s.Twinkle) {
        const double price = StrToFloatDef(values.Price);
        // The flash compares the new price with the value SwapShownPrice returns for this row: a
        // rise fills FlashUp, a fall FlashDown, an equal price nothing. It is drawn over any
        // selection band.
        const double shown = FGeometry.SwapShownPrice(row, price);
        if (price != shown) {
            // Whole pixels: the flash needs no soft edges, and filling
            // without them is the cheaper path when every row changes.
            FPicture.Fill(WholePixels(rect), price > shown ? style.FlashUp : style.FlashDown);
        }
    }
    const bool bold = current && s.SelTagType == 0;
    // The "R" marker sits at the row's left in the foreground colour, bold like the cells.
    if (row->IsRR()) {
        FPicture.Text(QRectF(kLeft, top + kCellDrop, style.RWidth, style.RowHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, bold, style.Fore, QStringLiteral("R"));
    }
    PaintCells(style, bold, row, values);
}

void TStockGrid::PaintCells(const TPaintStyle& style, bool bold, const TRow* row, const TRowValues& values) {
    const TSettings& s = *style.S;
    const auto& shown = FModel.FieldList().ShownFields();
    const float top = FGeometry.RowTop(row);
    // Stops at the shorter of shown fields and read cells, as the shown fields may change after
    // the values were read.
    for (size_t i = 0; i < shown.size() && i < values.Cells.size(); ++i) {
        if (AppClosing)
            return;
        const TStockField* f = shown[i];
        const QString& cell = values.Cells[i];
        // Each cell's colour comes from comparing its text with yesterday's close for that field,
        // always at the foreground alpha.
        const QColor colour = ColorAtAlpha(GetFieldColor(s, cell, values.YesterdayClose, f), s.ForeAlpha);
        const TColumnPlace column = FGeometry.Column(f);
        FPicture.Text(QRectF(column.Left, top + kCellDrop, column.Width, style.RowHeight),
                      AlignFlags(f->Align) | Qt::AlignVCenter, bold, colour, cell);
    }
}
