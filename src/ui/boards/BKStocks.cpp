/*
 * Runs the sector members window. The constructor builds the table from the column set chosen by
 * the pool setting and a worker whose replies come back through Deliver; the context menu is
 * refilled each time it opens. RefleshBK switches the sector and then either requests at once or
 * shows the window, whose showEvent requests. Request sends only for a non-blank sector code in a
 * visible window with no request out. A reply for a sector that is no longer current is dropped,
 * but it still ends the request, so a waiting request or the timer carries on.
 */
#include "ui/boards/BKStocks.h"

#include "core/boards/BoardColumns.h"
#include "core/settings/Settings.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

// FActions reads the current row's code through the lambda each time it acts, so it always uses
// the row that is current at that moment.
TFBKStocks::TFBKStocks(TStockRowActions::TAddToWatchList addToWatchList)
    : TBoardWindow(QStringLiteral("FBKStocks"), QSize(363, 573), 10000),
      FActions([this] { return FGrid->GetCurID(); }, std::move(addToWatchList)),
      FWorker(
          QStringLiteral("TThrdBKStck"), FetchBKStocks,
          [this](const TBKStockRequest& request, TBoardReply reply) { Deliver(request, std::move(reply)); }) {
    FGrid->SetShowMainTitle(true);
    FGrid->SetFontSize(Settings()->FontSize);
    FGrid->SetFontName(Settings()->Font);
    // Set before the columns are added, so each AddColumn's new needed width already resizes the
    // window.
    FollowNeededWidth();
    FGrid->SetShowTitle(true);
    FGrid->SetLoading(true);
    for (const TBoardColumn& c : BKStockColumns(Settings()->UsePool))
        FGrid->AddColumn(c);
    FGrid->SetLoading(false);
    // The menu is cleared and refilled on every opening, so items never pile up across openings.
    connect(&FPopup, &QMenu::aboutToShow, this, [this] {
        FPopup.clear();
        FActions.AddItems(FPopup, QStringLiteral("添加到自选股（双击）"));
        FPopup.addAction(QStringLiteral("刷新F5"), this, [this] { Request(); });
        FPopup.addAction(QStringLiteral("退出 (中间键或ESC)"), this, [this] { hide(); });
    });
}

void TFBKStocks::RefleshBK(const QString& vBK, const QString& vBKName) {
    if (vBK != FBK) {
        // Another sector's rows must not stand under this one's title.
        FData.DelAll();
        FGrid->RefleshRows();
    }
    FBK = vBK;
    FBKName = vBKName;
    FGrid->SetMainTitle(vBKName);
    // A hidden window is only shown; its showEvent sends the request, so there is no second one
    // from here.
    if (isVisible())
        Request();
    else
        show(); // the show requests
}

void TFBKStocks::SetToolTagVisible(bool vVisible) {
    FGrid->SetFieldVisible(QStringLiteral("PoolTag"), vVisible);
    FGrid->FieldsChanged();
    FGrid->PaintMap(true);
}

void TFBKStocks::Request() {
    // A blank or whitespace-only code sends nothing; a request out makes BeginRequest keep this
    // one waiting instead.
    if (FBK.trimmed().isEmpty() || !isVisible() || !BeginRequest())
        return;
    FWorker.Post({FBK, Settings()->UsePool});
}

void TFBKStocks::Deliver(const TBKStockRequest& request, TBoardReply reply) {
    // EndRequest runs for stale replies too; without it a waiting request or the timer would never
    // resume.
    if (request.BKCode == FBK)
        Install(reply);
    EndRequest();
}

void TFBKStocks::CancelWork() {
    FWorker.Cancel();
}

void TFBKStocks::showEvent(QShowEvent* event) {
    TBoardWindow::showEvent(event);
    Request();
}

void TFBKStocks::keyPressEvent(QKeyEvent* event) {
    if (!FActions.HandleKey(*event))
        TBoardWindow::keyPressEvent(event);
}

void TFBKStocks::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Request();
        return;
    }
    TBoardWindow::keyReleaseEvent(event);
}

// The base hands the press to the table first, and only then does the left button's row action
// run.
void TFBKStocks::mousePressEvent(QMouseEvent* event) {
    TBoardWindow::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FActions.HandleClick(event->modifiers());
}

void TFBKStocks::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; another button's second press is a press.
    if (event->button() != Qt::LeftButton) {
        TBoardWindow::mouseDoubleClickEvent(event);
        return;
    }
    FActions.AddToWatchList();
}

void TFBKStocks::contextMenuEvent(QContextMenuEvent* event) {
    FPopup.popup(event->globalPos());
}
