/*
 * A QWidget that shows a TStockGrid: the constructor installs the grid's SizeChanged, Repainted
 * and HideWindow actions and the destructor clears them, so the grid must outlive the view.
 * Resizes are passed to the grid, mouse and keys are forwarded, and each paint draws the grid's
 * recorded picture.
 */
#include "ui/ticker/StockGridView.h"

#include "ui/ticker/StockGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TStockGridView::TStockGridView(TStockGrid& grid, QWidget* parent) : QWidget(parent), FGrid(grid) {
    setFocusPolicy(Qt::StrongFocus);
    TStockGridActions& a = FGrid.Actions();
    a.SizeChanged = [this](QSize size) { resize(size); };
    a.Repainted = [this] { update(); };
    a.HideWindow = [this] {
        if (isVisible())
            hide();
    };
    // A grid that already has a size gives the widget that size.
    if (!FGrid.WindowSize().isEmpty())
        resize(FGrid.WindowSize());
}

TStockGridView::~TStockGridView() {
    TStockGridActions& a = FGrid.Actions();
    a.SizeChanged = nullptr;
    a.Repainted = nullptr;
    a.HideWindow = nullptr;
}

void TStockGridView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture carries its own alpha; nothing underneath should show through twice.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Clears to transparent first, so pixels the picture leaves out do not keep an old frame.
    p.fillRect(rect(), Qt::transparent);
    FGrid.DrawPicture(p);
}

void TStockGridView::resizeEvent(QResizeEvent* event) {
    FGrid.SetWindowSize(event->size());
    QWidget::resizeEvent(event);
}

void TStockGridView::mousePressEvent(QMouseEvent* event) {
    FGrid.GridMouseDown(event->position().toPoint(), event->button(), event->modifiers());
}

void TStockGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Non-left double clicks act as one more press, so a middle double click still hides.
    if (event->button() == Qt::LeftButton)
        FGrid.GridDblClick(event->position().toPoint());
    else
        mousePressEvent(event);
}

void TStockGridView::keyPressEvent(QKeyEvent* event) {
    if (!FGrid.GridKeyDown(*event))
        QWidget::keyPressEvent(event);
}

void TStockGridView::keyReleaseEvent(QKeyEvent* event) {
    // Escape hides the view on release; every other release goes to QWidget.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
