/*
 * Implements the board table's layout and delivery. The constructor sets the outer and inner
 * rects, builds the fonts and row height, and watches the form's key presses. The needed size,
 * FRecNeed, takes its width from the field list and its height from the row list, which includes
 * the main title height; each change is reported through NeedSizeChange. Font changes rebuild the
 * fonts and text caches and re-measure every column and the row height. RefleshRows rebuilds the
 * rows from the data list, keeps the current row by position and clamps the first shown row.
 * Deliver sends the picture to the form or to the owner.
 */
#include "ui/boards/QuillGrid.h"

#include "core/boards/DataRec.h"
#include "ui/base/BasAlphaFrm.h"
#include "ui/ticker/TextMeasurer.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {
// A function-local static, made on first use and shared by every grid that is given no measurer.
const TTextMeasurer& FontMeasurer() {
    static const TFontTextMeasurer measurer;
    return measurer;
}
} // namespace

TQuillGrid::TQuillGrid(QWidget* vForm, TDataLst* vDataLst, int vLeft, int vTop, int vWidth, int vHeight,
                       bool vClearBack, const TTextMeasurer* measurer)
    : FLeft(vLeft), FTop(vTop), FForm(vForm), FFieldList(this), FDataLst(vDataLst), FRowLst(this),
      FClearBack(vClearBack), FMeasurer(measurer ? *measurer : FontMeasurer()) {
    FRecBorder = QRect(0, 0, vWidth, vHeight);
    // The inner rect is inset by 1 on each side: 363 x 573 gives (1, 1) with a size of 361 x 571.
    FRec = FRecBorder.adjusted(1, 1, -1, -1);
    // Starts at width 0, and CalcNeedWidth is at least 30, so the first RecalcNeedWidth always
    // reports a size.
    FRecNeed = QRect(FRec.x(), FRec.y(), 0, 0);
    BuildFonts();
    MeasureRowHeight(FFont);
    if (vForm)
        vForm->installEventFilter(this);
}

TQuillGrid::~TQuillGrid() = default;

void TQuillGrid::BuildFonts() {
    // The cached texts were drawn with the old fonts, so both caches start empty.
    FFont = QFont(FFontName, FFontSize);
    FBFont = FFont;
    FBFont.setBold(true);
    FTexts = TTextCache();
    FBoldTexts = TTextCache();
}

void TQuillGrid::MeasureRowHeight(const QFont& font) {
    FRowHeight = FMeasurer.Height(font, QStringLiteral("中")) + 1;
}

float TQuillGrid::MeasureMainTitleHeight() const {
    if (!FShowMainTitle)
        return 0;
    // Wrapped at the width it is painted in, so a long title takes the lines
    // it is drawn on and the column titles start below them.
    const QString text = FMainTitle.isEmpty() ? QStringLiteral(" ") : FMainTitle;
    // An empty title is measured as a space so it still takes one line. The title wraps at the
    // needed width less 20 and gets 11 more pixels.
    return FMeasurer.WrappedHeight(FFont, text, FRecNeed.width() - 20) + 1 + 10;
}

void TQuillGrid::FitBitmap() {
    // At least 20 x 18; a new image is made only when the size changes.
    const QSize size(std::max(20, FRecBorder.width()), std::max(18, FRecBorder.height()));
    if (FBitmap.size() != size)
        FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
}

void TQuillGrid::RecalcNeedHeight() {
    FMainTitleHeight = MeasureMainTitleHeight();
    // The title height is refreshed on every call, even when the total needed height turns out
    // unchanged and no size event follows.
    const int need = FRowLst.CalcNeedHeight();
    if (need == FRecNeed.height())
        return;
    FRecNeed.setHeight(need);
    if (NeedSizeChange)
        NeedSizeChange(FRecNeed.width(), FRecNeed.height());
}

void TQuillGrid::RecalcNeedWidth() {
    const int need = FFieldList.CalcNeedWidth();
    if (need == FRecNeed.width())
        return;
    FRecNeed.setWidth(need);
    // The main title wraps at the new width.
    FMainTitleHeight = MeasureMainTitleHeight();
    // The height is recomputed too, because the title wraps differently at the new width.
    FRecNeed.setHeight(FRowLst.CalcNeedHeight());
    if (NeedSizeChange)
        NeedSizeChange(FRecNeed.width(), FRecNeed.height());
}

void TQuillGrid::AddField(const QString& vCode, const QString& vName, int vMaxChars, const QString& vCharType,
                          TColorType vColorType, TBoardAlign vAlign, bool vSort, const QString& vSortValue,
                          bool vVisible, bool vLastPrice) {
    quill::TField* f = FFieldList.Add();
    f->FCode = vCode;
    f->FName = vName;
    f->FMaxchars = vMaxChars;
    f->FCharType = vCharType;
    f->FColorType = vColorType;
    f->FAlign = vAlign;
    f->FSort = vSort;
    f->FSortFild = vSortValue;
    f->Fvisible = vVisible;
    f->FYesterdayLastPriceField = vLastPrice;
    f->CalCFieldWide(FMeasurer, FFont, FFontNumBold ? FBFont : FFont);
    FFieldList.LayoutFields();
    // Each column addition re-lays the columns, may resize the owner through NeedSizeChange, and
    // repaints.
    RecalcNeedWidth();
    PaintMap(true);
}

void TQuillGrid::AddColumn(const TBoardColumn& c) {
    AddField(c.Code, c.Caption, c.MaxChars, c.CharType, c.ColorType, c.Align, c.Sort, c.SortField, c.Visible,
             c.LastPrice);
}

void TQuillGrid::SetFieldVisible(const QString& vCode, bool vVisible) {
    if (quill::TField* f = FFieldList.Find(vCode))
        f->SetVisible(vVisible);
}

void TQuillGrid::FieldsChanged() {
    FFieldList.LayoutFields();
    RecalcNeedWidth();
}

void TQuillGrid::FieldMeasure(quill::TField& f) {
    f.CalCFieldWide(FMeasurer, FFont, FFontNumBold ? FBFont : FFont);
    FieldsChanged();
}

void TQuillGrid::RowMadeCurrent(quill::TRow&) {
    // Repaints unless loading, so that restoring the current row inside RefleshRows does not
    // paint.
    if (!FLoading)
        PaintMap(true);
}

void TQuillGrid::RefleshRows() {
    FLoading = true;
    // The current row is kept by position, not by code. After a reload it may show another
    // security; with current index 5 and only 3 new rows, no row is made current.
    const int remembered = FRowLst.CurIndex();
    FRowLst.Clear();
    if (FDataLst)
        for (int i = 0; i < FDataLst->Count(); ++i)
            FRowLst.AddRow(FDataLst->At(i)->id, -1, i);
    if (remembered >= 0 && remembered < FRowLst.Count())
        FRowLst.At(remembered)->SetCurRow();
    // A reload to fewer rows would leave the first shown row past the end and
    // paint an empty table until the wheel moved.
    FStartPos = std::max(0, std::min(FStartPos, FRowLst.Count() - std::max(1, FShowRows)));
    FLoading = false;
    RecalcNeedHeight();
}

QString TQuillGrid::GetCurID() const {
    const quill::TRow* row = FRowLst.GetCurRow();
    return row ? row->FID : QString();
}

const TDataRec* TQuillGrid::CurRecord() const {
    const quill::TRow* row = FRowLst.GetCurRow();
    return row ? RecordOf(*row) : nullptr;
}

const TDataRec* TQuillGrid::RecordOf(const quill::TRow& row) const {
    if (!FDataLst)
        return nullptr;
    // The stored index is used only while the record there still has the row's code; otherwise the
    // record is looked up by code.
    if (row.FRecIndex >= 0 && row.FRecIndex < FDataLst->Count() && FDataLst->At(row.FRecIndex)->id == row.FID)
        return FDataLst->At(row.FRecIndex);
    return FDataLst->FindByID(row.FID);
}

void TQuillGrid::SetShowTitle(bool v) {
    if (v == FShowTitle)
        return;
    FShowTitle = v;
    RecalcNeedHeight();
    PaintMap(true);
}

void TQuillGrid::SetShowMainTitle(bool v) {
    if (v == FShowMainTitle)
        return;
    FShowMainTitle = v;
    RecalcNeedHeight();
    PaintMap(true);
}

void TQuillGrid::SetMainTitle(const QString& v) {
    if (v == FMainTitle)
        return;
    FMainTitle = v;
    RecalcNeedHeight();
    PaintMap(true);
}

void TQuillGrid::SetFontSize(int v) {
    if (v == FFontSize)
        return;
    FFontSize = v;
    BuildFonts();
    // Both font changes measure the row height with the bold font. After a size change numeric
    // columns measure bold, and after a name change regular; the later change decides.
    MeasureRowHeight(FBFont);
    FFontNumBold = true;
    FFieldList.CalCFieldWide(FMeasurer, FFont, FBFont);
    RecalcNeedWidth();
    RecalcNeedHeight();
}

void TQuillGrid::SetFontName(const QString& v) {
    if (v == FFontName)
        return;
    FFontName = v;
    BuildFonts();
    MeasureRowHeight(FBFont);
    FFontNumBold = false;
    FFieldList.CalCFieldWide(FMeasurer, FFont, FFont);
    RecalcNeedWidth();
    RecalcNeedHeight();
}

void TQuillGrid::SetBorderRec(const QRect& r) {
    if (r.width() == FRecBorder.width() && r.height() == FRecBorder.height())
        return;
    FLeft = r.x();
    FTop = r.y();
    // The height keeps room for one row plus 20: a row height of 13 gives at least 33.
    const int minHeight = int(std::ceil(FRowHeight + 20));
    FRecBorder = QRect(0, 0, std::max(20, r.width()), std::max(minHeight, r.height()));
    FRec = FRecBorder.adjusted(1, 1, -1, -1);
    PaintMap(true);
}

void TQuillGrid::Deliver() {
    // Not painting to the parent form: the owner composes the picture and is only told through
    // OnRePaint.
    if (!FPaintToParentForm) {
        if (OnRePaint)
            OnRePaint();
        return;
    }
    // A layered form receives the image; another widget only gets an update; once the form is
    // gone, nothing happens.
    if (auto* alpha = qobject_cast<TFBasAlphaFrm*>(FForm.data()))
        alpha->PaintToForm(FBitmap);
    else if (FForm)
        FForm->update();
}

bool TQuillGrid::eventFilter(QObject* watched, QEvent* event) {
    // Returns false, so the form still receives its own key presses after the table has seen them.
    if (watched == FForm && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        KeyDown(key->key(), key->modifiers());
    }
    return false;
}
