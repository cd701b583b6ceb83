/*
 * Shows one page of a sortable board list in a grid fed by a background worker. Request posts the
 * current page, size, sort field, rule and pool setting, and Deliver runs on the reply: a reply
 * for a request that is no longer current is dropped, one past the end asks again for the last
 * page, and any other is installed. Paging keys, title clicks, F5 and the menu all end in Request,
 * and nothing is requested while the window is hidden. BeginRequest and EndRequest bracket each
 * round trip.
 */
#include "ui/boards/AList.h"

#include "core/boards/AListPaging.h"
#include "core/boards/BoardColumns.h"
#include "core/boards/BoardSettings.h"
#include "core/settings/Settings.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

TFAList::TFAList(TStockRowActions::TAddToWatchList addToWatchList)
    : TBoardWindow(QStringLiteral("FAList"), QSize(960, 518), 3000),
      FActions([this] { return FGrid->GetCurID(); }, std::move(addToWatchList)),
      FWorker(
          QStringLiteral("TThrdAList"), FetchAList,
          [this](const TAListRequest& request, TBoardReply reply) { Deliver(request, std::move(reply)); }) {
    // The page size is read once, here.
    FpageSize = ReadAPHRecords();
    FGrid->OnTitleClick = [this](quill::TField* field) { TitleClick(field); };
    // The columns are added between SetLoading calls, as one batch.
    FGrid->SetLoading(true);
    for (const TBoardColumn& c : AListColumns(Settings()->UsePool))
        FGrid->AddColumn(c);
    FGrid->SetLoading(false);
    BuildMenu();
}

void TFAList::BuildMenu() {
    // The menu is rebuilt each time it opens, so FActions adds opener items for whatever exists at
    // that moment.
    connect(&FPopup, &QMenu::aboutToShow, this, [this] {
        FPopup.clear();
        FPopup.addAction(QStringLiteral("刷新F5"), this, [this] { Request(); });
        FPopup.addAction(QStringLiteral("添加到自选股"), this, [this] { FActions.AddToWatchList(); });
        FPopup.addSeparator();
        FPopup.addAction(QStringLiteral("上一页(Page Up)"), this, [this] { PriorPage(); });
        FPopup.addAction(QStringLiteral("下一页(Page Down)"), this, [this] { NextPage(); });
        FPopup.addSeparator();
        FActions.AddOpenerItems(FPopup);
        FPopup.addSeparator();
        FPopup.addAction(QStringLiteral("退出 (中间键或ESC)"), this, [this] { hide(); });
    });
}

void TFAList::SetToolTagVisible(bool vVisible) {
    FGrid->SetFieldVisible(QStringLiteral("PoolTag"), vVisible);
    FGrid->FieldsChanged();
    FGrid->PaintMap(true);
}

void TFAList::RepaintForm(TPaintType vPaintType) {
    TBoardWindow::RepaintForm(vPaintType);
    // A request out switches the timer on when it completes.
    if (isVisible() && !Fetching())
        FTimer.start();
}

TAListRequest TFAList::Current() const {
    return {FPageindex, FpageSize, FSortFild, FSortRule, Settings()->UsePool};
}

void TFAList::Request() {
    // Hidden, or when BeginRequest refuses, nothing is posted.
    if (!isVisible() || !BeginRequest())
        return;
    FWorker.Post(Current());
}

void TFAList::Deliver(const TAListRequest& request, TBoardReply reply) {
    TAListRequest current = Current();
    // The pool setting is taken from the request, so a change to it alone does not discard the
    // reply; page, size, sort field and rule must still match.
    current.UsePool = request.UsePool;
    if (!(request == current)) { // another page or order was asked for meanwhile
        EndRequest();
        return;
    }
    int lastPage = 1;
    // lastPage is an out parameter, set only for a reply that asks for the last page.
    const TAListStep step = NextAListStep(request, reply, lastPage);
    if (reply.Understood)
        FTotal = reply.Total;
    if (step == TAListStep::AskLastPage) {
        FPageindex = lastPage;
        // Reposted without EndRequest: the round trip stays open until the last page's reply
        // arrives.
        FWorker.Post(Current());
        return;
    }
    Install(reply);
    EndRequest();
}

void TFAList::PriorPage() {
    // Never below page 1; at page 1 the same page is fetched again.
    if (FPageindex > 1)
        --FPageindex;
    Request();
}

void TFAList::NextPage() {
    // ClampAListPage keeps the next page within the known total for this page size.
    FPageindex = ClampAListPage(FPageindex + 1, FTotal, FpageSize);
    Request();
}

void TFAList::TitleClick(quill::TField* field) {
    if (!field || !field->FSort)
        return;
    // "1" turns into "-1", and any other rule, an empty one included, into "1".
    const QString rule = field->SortRule() == QLatin1String("1") ? QStringLiteral("-1") : QStringLiteral("1");
    FSortFild = field->FSortFild;
    FSortRule = rule;
    field->SetSortRule(rule);
    Request();
}

void TFAList::CancelWork() {
    FWorker.Cancel();
}

void TFAList::showEvent(QShowEvent* event) {
    TBoardWindow::showEvent(event);
    Request();
}

void TFAList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp)
        PriorPage();
    else if (event->key() == Qt::Key_PageDown)
        NextPage();
    else if (!FActions.HandleKey(*event))
        TBoardWindow::keyPressEvent(event);
}

void TFAList::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Request();
        return;
    }
    TBoardWindow::keyReleaseEvent(event);
}

void TFAList::mousePressEvent(QMouseEvent* event) {
    TBoardWindow::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FActions.HandleClick(event->modifiers());
}

void TFAList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; another button's second press is a press.
    if (event->button() != Qt::LeftButton) {
        TBoardWindow::mouseDoubleClickEvent(event);
        return;
    }
    // A left double-click adds the current security to the watch list, like the menu's "添加到自选股".
    FActions.AddToWatchList();
}

void TFAList::contextMenuEvent(QContextMenuEvent* event) {
    FPopup.popup(event->globalPos());
}
