// The overall view's mouse: each press, double-click and wheel step goes to
// the first block under the mouse, in the order mood box, the two charts,
// sector table, message table, count table; the tables get their own
// coordinates. Keys reach the three tables by themselves (each watches the
// window's key presses), so Up and Down move all three at once.

#include "ui/base/Openers.h"
#include "ui/boards/BKStocks.h"
#include "ui/boards/QuillGrid.h"
#include "ui/charts/TimeKLineObj.h"
#include "ui/overview/OverallView.h"

#include <QMouseEvent>
#include <QWheelEvent>

QRect TFOverallView::RectOf(TBlock block) const {
    switch (block) {
    case TBlock::InfoBox:
        return FLayout.Mood;
    case TBlock::TimeKLineSH:
        return FLayout.ChartSH;
    case TBlock::TimeKLineSZ:
        return FLayout.ChartSZ;
    case TBlock::BKGrid:
        return FLayout.BKGrid;
    case TBlock::BK_YD_Grid:
        return FLayout.BKYD;
    case TBlock::YDCount_Grid:
        return FLayout.YDCount;
    case TBlock::None:
        break;
    }
    return QRect();
}

TFOverallView::TBlock TFOverallView::BlockAt(QPoint pos) const {
    for (TBlock block : {TBlock::InfoBox, TBlock::TimeKLineSH, TBlock::TimeKLineSZ, TBlock::BKGrid,
                         TBlock::BK_YD_Grid, TBlock::YDCount_Grid})
        if (RectOf(block).contains(pos))
            return block;
    return TBlock::None;
}

TQuillGrid* TFOverallView::GridOf(TBlock block) const {
    return block == TBlock::BKGrid         ? FBKGrid.get()
           : block == TBlock::BK_YD_Grid   ? FBK_YD_Grid.get()
           : block == TBlock::YDCount_Grid ? FYDCount_Grid.get()
                                           : nullptr;
}

TTimeKLineObj* TFOverallView::ChartOf(TBlock block) const {
    return block == TBlock::TimeKLineSH   ? FTimeKLineSH.get()
           : block == TBlock::TimeKLineSZ ? FTimeKLineSZ.get()
                                          : nullptr;
}

void TFOverallView::mousePressEvent(QMouseEvent* event) {
    TFBasAlphaFrm::mousePressEvent(event);
    if (event->button() == Qt::MiddleButton)
        return; // hidden
    const QPoint pos = event->position().toPoint();
    const TBlock block = BlockAt(pos);
    if (block == TBlock::YDCount_Grid) {
        YDCountClicked(event);
    } else if (TQuillGrid* grid = GridOf(block)) {
        grid->MouseDown(event->button(), event->modifiers(), pos - RectOf(block).topLeft());
    }
    PaintToForm();
}

// The click makes its row current first, so Ctrl and Shift open the clicked
// row's chart, not the one that was current before.
void TFOverallView::YDCountClicked(QMouseEvent* event) {
    FYDCount_Grid->MouseDown(event->button(), event->modifiers(),
                             event->position() - QPointF(FLayout.YDCount.topLeft()));
    if (event->button() != Qt::LeftButton)
        return;
    const QString id = FYDCount_Grid->GetCurID().trimmed();
    if (id.isEmpty())
        return;
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (const auto open = ShowTimeMap())
            open(id);
    } else if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        if (const auto open = ShowKMap())
            open(id);
    }
}

void TFOverallView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; another button's second press is a press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const TBlock block = BlockAt(pos);
    if (TTimeKLineObj* chart = ChartOf(block)) {
        chart->DblClick();
    } else if (TQuillGrid* grid = GridOf(block)) {
        // The row under the mouse is the one acted on, whatever the press before did.
        const QPoint at = pos - RectOf(block).topLeft();
        grid->MouseDown(Qt::LeftButton, event->modifiers(), at);
        grid->DblClick(at);
        if (block == TBlock::BKGrid)
            BKDoubleClicked();
        else if (block == TBlock::YDCount_Grid)
            YDCountDoubleClicked();
    }
    PaintToForm();
}

void TFOverallView::BKDoubleClicked() {
    const QString code = FBKGrid->GetCurID();
    auto* members = qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks")));
    if (code.trimmed().isEmpty() || !members)
        return;
    const TDataRec* rec = FBKData.FindByID(code);
    members->RefleshBK(code, rec ? rec->Value(QStringLiteral("BKName")) : QString());
}

void TFOverallView::YDCountDoubleClicked() {
    const QString id = FYDCount_Grid->GetCurID().trimmed();
    if (!id.isEmpty() && FAddToWatchList)
        FAddToWatchList(id);
}

void TFOverallView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (TQuillGrid* grid = GridOf(BlockAt(event->position().toPoint())))
        grid->MouseWheel(event->modifiers(), event->angleDelta().y()); // composes through OnRePaint
}
