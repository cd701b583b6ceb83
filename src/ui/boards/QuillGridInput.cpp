/*
 * Turns mouse, wheel and key input on the painted board into row choice, title clicks,
 * double-click callbacks and scrolling. Positions are shifted by FLeft/FTop into bitmap
 * coordinates, and RowAt matches them against the FTop and FHight each row got in the last
 * PaintMap. Scrolling changes only FStartPos and repaints, and that paint sets FShowRows again.
 */
#include "ui/boards/QuillGrid.h"

#include <QCursor>
#include <algorithm>

quill::TRow* TQuillGrid::RowAt(QPointF pos) const {
    if (pos.x() < 0 || pos.x() >= FRec.width())
        return nullptr;
    // Only rows of the last paint have a place on screen.
    const int end = std::min(FRowLst.Count(), FStartPos + FShowRows);
    for (int i = FStartPos; i < end; ++i) {
        quill::TRow* row = FRowLst.At(i);
        // A row without a record was painted with FHight 0, so no position can hit it.
        if (pos.y() >= row->FTop && pos.y() < row->FTop + row->FHight)
            return row;
    }
    return nullptr;
}

void TQuillGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, QPointF pos) {
    const QPointF at = pos - QPointF(FLeft, FTop);
    // The title band is one row high and starts 5 px below the main title. A title click reaches
    // OnTitleClick whatever the button; only after that does a non-left button stop.
    const float titleTop = FMainTitleHeight + 5;
    const bool inTitles = FShowTitle && at.y() >= titleTop && at.y() < titleTop + FRowHeight && at.x() >= 0 &&
                          at.x() < FRec.width();
    if (inTitles && OnTitleClick) {
        for (int i = 0; i < FFieldList.Count(); ++i) {
            quill::TField* f = FFieldList.At(i);
            if (f->Fvisible && at.x() >= f->FLeft && at.x() < f->FLeft + f->FWidth) {
                OnTitleClick(f);
                break;
            }
        }
    }
    if (button != Qt::LeftButton)
        return;
    if (quill::TRow* row = RowAt(at))
        row->SetCurRow();
}

void TQuillGrid::DblClick(QPointF pos) {
    quill::TRow* row = RowAt(pos - QPointF(FLeft, FTop));
    if (row && OnRowDoubleClick)
        OnRowDoubleClick(row);
}

void TQuillGrid::MouseWheel(Qt::KeyboardModifiers shift, int wheelDelta) {
    const int step = shift.testFlag(Qt::ControlModifier) ? std::max(1, FShowRows) : 1;
    if (wheelDelta > 0) {
        FStartPos -= step;
    } else if (wheelDelta < 0) {
        FStartPos += step;
        if (FStartPos + FShowRows > FRowLst.Count())
            FStartPos = FRowLst.Count() - FShowRows;
    }
    FStartPos = std::max(0, FStartPos);
    PaintMap(true);
}

void TQuillGrid::KeyDown(int key, Qt::KeyboardModifiers) {
    const int cur = FRowLst.CurIndex();
    if (key == Qt::Key_Up && cur > 0)
        FRowLst.At(cur - 1)->SetCurRow();
    else if (key == Qt::Key_Down && cur >= 0 && cur + 1 < FRowLst.Count())
        FRowLst.At(cur + 1)->SetCurRow();
}
