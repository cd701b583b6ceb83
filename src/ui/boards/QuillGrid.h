#pragma once
// The self-drawn board table. It is not a widget: it paints a main title, a
// row of column titles and the rows that fit into its own ARGB image, and
// either hands that image to its form as the window's whole surface or tells
// its owner, who composes several tables into one picture. The owner forwards
// mouse and wheel events; the table takes the form's key presses itself.
//
// The rows show the records of a TDataLst that the owner keeps. A worker
// never fills that list directly: it parses into a list of its own, and the
// owner swaps it in on the main thread right before RefleshRows.
//
// Layout measures through a TTextMeasurer, so it can be checked without fonts.

#include "core/boards/BoardColumns.h"
#include "ui/boards/QuillFields.h"
#include "ui/boards/QuillRows.h"
#include "ui/ticker/TextCache.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class TDataLst;
class TDataRec;
class TTextMeasurer;
class QPainter;

class TQuillGrid : public QObject {
    Q_OBJECT
public:
    using TOnRowEvent = std::function<void(quill::TRow* Sender)>;
    using TOnFieldEvent = std::function<void(quill::TField* Sender)>;
    using TNeedSizeChangeEvent = std::function<void(int vWidth, int vHeight)>;
    using TEventNoPara = std::function<void()>;
    // Draws one row's cells; vHight returns the height it used.
    using TOnCustomPaint = std::function<void(TQuillGrid* vGrid, QPainter& vGrphs, const TDataRec* vDataRec,
                                              const QRectF& vTxtRect, bool vSelected, int& vHight)>;

    // measurer: nullptr measures with the font engine.
    TQuillGrid(QWidget* vForm, TDataLst* vDataLst, int vLeft, int vTop, int vWidth, int vHeight,
               bool vClearBack, const TTextMeasurer* measurer = nullptr);
    ~TQuillGrid() override;

    void AddField(const QString& vCode, const QString& vName, int vMaxChars, const QString& vCharType,
                  TColorType vColorType, TBoardAlign vAlign, bool vSort, const QString& vSortValue,
                  bool vVisible, bool vLastPrice);
    void AddColumn(const TBoardColumn& c);
    // Shows or hides the first column with that code; no repaint, no size event.
    void SetFieldVisible(const QString& vCode, bool vVisible);
    void RefleshRows();
    void PaintMap(bool vUpdateForm);
    QString GetCurID() const;
    // The record the current row shows, or nullptr.
    const TDataRec* CurRecord() const;

    // Input, in the form's coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos);
    void MouseWheel(Qt::KeyboardModifiers shift, int wheelDelta);
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void DblClick(QPointF pos);

    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool v);
    bool ShowMainTitle() const { return FShowMainTitle; }
    void SetShowMainTitle(bool v);
    const QString& MainTitle() const { return FMainTitle; }
    void SetMainTitle(const QString& v);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v);
    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& v);
    // The table's place in the form and its outer size.
    QRect BorderRec() const { return QRect(FLeft, FTop, FRecBorder.width(), FRecBorder.height()); }
    // Ignored unless the size changes; the width is at least 20, the height at least a row + 20.
    void SetBorderRec(const QRect& r);

    quill::TFieldList& FieldList() { return FFieldList; }
    const quill::TRowLst& RowLst() const { return FRowLst; }
    int RowCount() const { return FRowLst.Count(); }
    float RowHeight() const { return FRowHeight; }
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    QSize NeedSize() const { return FRecNeed.size(); }
    int StartPos() const { return FStartPos; }
    int ShowRows() const { return FShowRows; }
    float MainTitleHeight() const { return FMainTitleHeight; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool v) { FLoading = v; }
    const QString& ColorField() const { return FColorField; }
    void SetColorField(const QString& v) { FColorField = v; }
    bool PaintToParentForm() const { return FPaintToParentForm; }
    void SetPaintToParentForm(bool v) { FPaintToParentForm = v; }
    bool CustomDraw() const { return FCustomDraw; }
    void SetCustomDraw(bool v) { FCustomDraw = v; }
    // Null until the first paint, and again after ReleaseBitmap.
    const QImage& Bitmap() const { return FBitmap; }
    // A hidden window keeps no picture of its table; the next paint makes one.
    void ReleaseBitmap() { FBitmap = QImage(); }
    // Paints are skipped while the window is hidden; it paints when shown.
    void SetDrawOnlyWhenShown(bool v) { FDrawOnlyWhenShown = v; }
    QString YesterdayLastPriceField() const { return FFieldList.YesterdayLastPriceField(); }
    void SetYesterdayLastPriceField(const QString& code) { FFieldList.SetYesterdayLastPriceField(code); }
    const QFont& Font() const { return FFont; }
    const QFont& BFont() const { return FBFont; }
    const TDataLst* DataLst() const { return FDataLst; }

    TOnRowEvent OnRowChange;
    TOnRowEvent OnRowDoubleClick;
    TOnFieldEvent OnTitleClick;
    TNeedSizeChangeEvent NeedSizeChange;
    TEventNoPara OnRePaint;
    TOnCustomPaint OnCustomPaint;

    // For the columns and rows: re-lay, re-measure, repaint.
    void FieldsChanged();
    void FieldMeasure(quill::TField& f);
    void RowMadeCurrent(quill::TRow& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFonts();
    void MeasureRowHeight(const QFont& font);
    float MeasureMainTitleHeight() const;
    void RecalcNeedHeight();
    void RecalcNeedWidth();
    void FitBitmap();
    quill::TRow* RowAt(QPointF tablePos) const;
    const TDataRec* RecordOf(const quill::TRow& row) const;
    float PaintRow(QPainter& p, quill::TRow& row, float y);
    void PaintCells(QPainter& p, const TDataRec& rec, bool bold, float y, float& height);
    void PaintTitles(QPainter& p);
    void PaintScrollMarks(QPainter& p);
    QColor CellColor(const TDataRec& rec, const quill::TField& f, const QString& text) const;
    void Deliver();
    TTextCache& CacheFor(bool bold);

    QRect FRecBorder;
    QRect FRec;
    QRect FRecNeed;
    int FLeft = 0;
    int FTop = 0;
    float FRowHeight = 0;
    QPointer<QWidget> FForm;
    bool FShowTitle = true;
    bool FLoading = false;
    quill::TFieldList FFieldList;
    TDataLst* FDataLst = nullptr;
    quill::TRowLst FRowLst;
    bool FClearBack = false;
    QImage FBitmap;
    bool FDrawOnlyWhenShown = false;
    QFont FFont;
    QFont FBFont;
    bool FFontNumBold = false;
    int FFontSize = 9;
    QString FFontName = QStringLiteral("Tahoma");
    QString FColorField;
    int FStartPos = 0;
    int FShowRows = 0;
    bool FPaintToParentForm = true;
    bool FCustomDraw = false;
    QString FMainTitle;
    bool FShowMainTitle = false;
    float FMainTitleHeight = 0;
    const TTextMeasurer& FMeasurer;
    TTextCache FTexts;
    TTextCache FBoldTexts;
};
