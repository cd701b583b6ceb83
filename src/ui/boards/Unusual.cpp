/*
 * TFUnusual posts the type filter and the pool flag to a worker thread. The reply comes back
 * through Deliver, which installs the rows into the grid and calls EndRequest to close the round
 * that BeginRequest opened. A failed reply keeps the rows and sets a time-stamped main title and
 * window title until a good reply arrives. Row actions, meaning the watch list, openers, keys and
 * Ctrl/Shift clicks, are delegated to TStockRowActions, which reads the StockID of the grid's
 * current record.
 */
#include "ui/boards/Unusual.h"

#include "core/boards/UnusualColumns.h"
#include "core/settings/Settings.h"
#include "ui/base/Openers.h"
#include "ui/boards/UnusualSettion.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTime>

TFUnusual::TFUnusual(TStockRowActions::TAddToWatchList addToWatchList)
    : TBoardWindow(QStringLiteral("FUnusual"), QSize(326, 163), 3000),
      FActions([this] { return CurrentStockID(); }, std::move(addToWatchList)),
      FWorker(QStringLiteral("TThrdUnUsual"), FetchUnusual,
              [this](const TUnusualRequest&, TUnusualReply reply) { Deliver(std::move(reply)); }) {
    setWindowTitle(QStringLiteral("盘口异动"));
    FGrid->SetColorField(QStringLiteral("Way"));
    // Loading stays on while the columns are added, so PaintMap returns early instead of painting
    // after each column.
    FGrid->SetLoading(true);
    for (const TBoardColumn& c : UnusualColumns(Settings()->UsePool))
        FGrid->AddColumn(c);
    FGrid->SetShowTitle(false);
    FGrid->SetLoading(false);
    BuildMenu();
}

QString TFUnusual::CurrentStockID() const {
    const TDataRec* rec = FGrid->CurRecord();
    return rec ? rec->Value(QStringLiteral("StockID")) : QString();
}

void TFUnusual::BuildMenu() {
    // The menu is rebuilt on each showing, so the all-day item and the opener items reflect the
    // windows that exist at that moment.
    connect(&FPopup, &QMenu::aboutToShow, this, [this] {
        FPopup.clear();
        FPopup.addAction(QStringLiteral("刷新F5"), this, [this] { Request(); });
        FPopup.addAction(QStringLiteral("设置"), this, [this] { OpenSettings(); });
        FPopup.addAction(QStringLiteral("添加到自选股"), this, [this] { FActions.AddToWatchList(); });
        FPopup.addSeparator();
        if (QWidget* allDay = Openers().Window(QStringLiteral("FYDDetail")))
            FPopup.addAction(QStringLiteral("查看全部异动"), this, [allDay] { ShowAndRaise(allDay); });
        FPopup.addSeparator();
        FActions.AddOpenerItems(FPopup);
        FPopup.addSeparator();
        FPopup.addAction(QStringLiteral("退出 (中间键或ESC)"), this, [this] { hide(); });
    });
}

void TFUnusual::OpenSettings() {
    // The start-up's dialog when there is one (it is made after this window).
    if (auto* made = qobject_cast<TFUnusualSettion*>(Openers().Window(QStringLiteral("FUnusualSettion")))) {
        made->exec();
        return;
    }
    TFUnusualSettion dialog(this);
    dialog.exec();
}

void TFUnusual::SetToolTagVisible(bool vVisible) {
    FGrid->SetFieldVisible(QStringLiteral("PoolTag"), vVisible);
    FGrid->FieldsChanged();
    FGrid->PaintMap(true);
}

void TFUnusual::Request() {
    // A hidden window never fetches, and showEvent requests again when it appears. BeginRequest
    // must also accept before anything is posted.
    if (!isVisible() || !BeginRequest())
        return;
    FWorker.Post({Settings()->UnusualFilter, Settings()->UsePool});
}

void TFUnusual::Deliver(TUnusualReply reply) {
    ShowRefreshState(!reply.Understood);
    TBoardReply rows;
    rows.Understood = reply.Understood;
    rows.Rows.Swap(reply.Rows);
    Install(rows);
    EndRequest();
}

void TFUnusual::ShowRefreshState(bool failed) {
    // Only a good reply following a good one is skipped. Each failure rewrites the stamp: after
    // failures at 10:00:03 and 10:00:06, the later time is shown.
    if (failed == FFailed && !failed)
        return;
    FFailed = failed;
    const QString when = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    FGrid->SetMainTitle(failed ? QStringLiteral("%1 刷新失败，显示的是上次的数据").arg(when) : QString());
    FGrid->SetShowMainTitle(failed);
    setWindowTitle(failed ? QStringLiteral("盘口异动 - 刷新失败") : QStringLiteral("盘口异动"));
}

void TFUnusual::CancelWork() {
    FWorker.Cancel();
}

void TFUnusual::showEvent(QShowEvent* event) {
    TBoardWindow::showEvent(event);
    Request();
}

void TFUnusual::keyPressEvent(QKeyEvent* event) {
    if (!FActions.HandleKey(*event))
        TBoardWindow::keyPressEvent(event);
}

void TFUnusual::keyReleaseEvent(QKeyEvent* event) {
    // F5 refreshes on release. Its press goes through keyPressEvent, where HandleKey rejects it
    // and the base class gets it.
    if (event->key() == Qt::Key_F5) {
        Request();
        return;
    }
    TBoardWindow::keyReleaseEvent(event);
}

void TFUnusual::mousePressEvent(QMouseEvent* event) {
    TBoardWindow::mousePressEvent(event);
    // Ctrl or Shift left clicks open charts, after the base class has handled the press.
    if (event->button() == Qt::LeftButton)
        FActions.HandleClick(event->modifiers());
}

void TFUnusual::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; another button's second press is a press.
    if (event->button() != Qt::LeftButton) {
        TBoardWindow::mouseDoubleClickEvent(event);
        return;
    }
    // A left double-click adds the current security to the watch list; an empty id adds nothing.
    FActions.AddToWatchList();
}

void TFUnusual::contextMenuEvent(QContextMenuEvent* event) {
    FPopup.popup(event->globalPos());
}
