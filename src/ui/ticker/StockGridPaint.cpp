// Painting the ticker grid: the whole window into one premultiplied ARGB
// image, background first, then the title row, the sector titles and rows.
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
constexpr Argb kFlashUp = 0xffff0000;
constexpr Argb kFlashDown = 0xff00ff00;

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

QString SortArrow(const TStockGridModel& m, const TStockField& f) {
    if (m.OrderField() != f.FieldCode)
        return {};
    if (m.OrderType() == u"desc")
        return QStringLiteral("▼");
    if (m.OrderType() == u"asc")
        return QStringLiteral("▲");
    return {};
}
} // namespace

// Everything a paint takes from the settings, read once per paint.
struct TStockGrid::TPaintStyle {
    std::shared_ptr<const TSettings> S;
    QFont Regular, Bold;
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
    if (FModel.Loading() || !DataReady || FWindowSize.isEmpty())
        return;
    TPaintStyle style;
    style.S = Settings();
    const TSettings& s = *style.S;
    style.Regular = GridFont(s, false);
    style.Bold = GridFont(s, true);
    style.Back = ColorAtAlpha(s.BackColor, s.BackAlpha);
    style.Fore = ColorAtAlpha(s.ForeColor, s.ForeAlpha);
    style.Title = ColorAtAlpha(s.TitleFontColor, s.ForeAlpha);
    style.SelBand = ColorAtAlpha(s.SelTagColor, s.PlusAlpha);
    style.SelLine = ColorAtAlpha(s.SelTagColor, s.ForeAlpha);
    style.FlashUp = ColorAtAlpha(kFlashUp, s.BackAlpha / 2);
    style.FlashDown = ColorAtAlpha(kFlashDown, s.BackAlpha / 2);
    style.RWidth = MeasureTextWidth(*FMeasurer, style.Regular, QStringLiteral("R"));
    style.RowHeight = FModel.RowHeight();
    style.RowWidth = FModel.FieldList().Width;

    QImage image(FWindowSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(style.Back);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        if (FModel.ShowTitle())
            PaintTitle(p, style);
        for (const auto& bk : FModel.BKs()) {
            if (AppClosing)
                return;
            PaintBK(p, style, bk.get());
        }
    }
    if (AppClosing)
        return;
    FImage = std::move(image);
    if (FActions.ImageReady)
        FActions.ImageReady(FImage);
}

void TStockGrid::PaintTitle(QPainter& p, const TPaintStyle& style) {
    p.setFont(style.Bold);
    p.setPen(style.Title);
    for (const TStockField* f : FModel.FieldList().ShownFields()) {
        const QRectF rect(f->Left, kTitleTop, f->Width, style.RowHeight);
        p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   f->Name + SortArrow(FModel, *f));
    }
}

void TStockGrid::PaintBK(QPainter& p, const TPaintStyle& style, TBK* bk) {
    if (FModel.ShowBKTitle()) {
        p.setFont(bk->CurBK() ? style.Bold : style.Regular);
        p.setPen(style.Title);
        p.drawText(QRectF(0, bk->Top, WindowWidth(), style.RowHeight),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, bk->BkName());
    }
    if (!bk->Expand())
        return;
    // Prices move between paints, so a column sort is applied again here.
    PlaceRows(bk);
    std::vector<TRowValues> values;
    ReadRowValues(bk, values);
    for (int i = 0; i < bk->Count(); ++i) {
        if (AppClosing)
            return;
        PaintRow(p, style, bk->Row(i), values[size_t(i)]);
    }
}

void TStockGrid::ReadRowValues(const TBK* bk, std::vector<TRowValues>& out) const {
    const auto& shown = FModel.FieldList().ShownFields();
    out.resize(size_t(bk->Count()));
    std::lock_guard lock(FQuotes.mutex());
    for (int i = 0; i < bk->Count(); ++i) {
        const TStockRec* rec = FQuotes.FindByStockID(bk->Row(i)->StockID());
        TRowValues& v = out[size_t(i)];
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

void TStockGrid::PaintRow(QPainter& p, const TPaintStyle& style, TRow* row, const TRowValues& values) {
    const TSettings& s = *style.S;
    const bool current = row->CurRow() && row->BK()->CurBK();
    const QRectF rect(kLeft, row->Top, style.RowWidth, style.RowHeight);
    if (current && s.SelTagType == 1) {
        p.fillRect(rect, style.SelBand);
    } else if (current && s.SelTagType != 0) {
        // Half a pixel down: the line covers exactly the row's last pixel row.
        const qreal y = rect.bottom() - 1 + 0.5;
        p.setPen(QPen(style.SelLine, 1, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    if (!values.HasRecord)
        return;
    if (!values.Name.isEmpty())
        row->UpdatedData = true;
    if (s.Twinkle) {
        const double price = StrToFloatDef(values.Price);
        if (price != row->OldPrice) {
            p.fillRect(rect, price > row->OldPrice ? style.FlashUp : style.FlashDown);
            row->OldPrice = price;
        }
    }
    p.setFont(current && s.SelTagType == 0 ? style.Bold : style.Regular);
    if (row->IsRR()) {
        p.setPen(style.Fore);
        p.drawText(QRectF(kLeft, row->Top + kCellDrop, style.RWidth, style.RowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   QStringLiteral("R"));
    }
    PaintCells(p, style, row, values);
}

void TStockGrid::PaintCells(QPainter& p, const TPaintStyle& style, const TRow* row,
                            const TRowValues& values) {
    const TSettings& s = *style.S;
    const auto& shown = FModel.FieldList().ShownFields();
    for (size_t i = 0; i < shown.size() && i < values.Cells.size(); ++i) {
        if (AppClosing)
            return;
        const TStockField* f = shown[i];
        const QString& text = values.Cells[i];
        p.setPen(ColorAtAlpha(GetFieldColor(s, text, values.YesterdayClose, f), s.ForeAlpha));
        p.drawText(QRectF(f->Left, row->Top + kCellDrop, f->Width, style.RowHeight),
                   AlignFlags(f->Align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
}
