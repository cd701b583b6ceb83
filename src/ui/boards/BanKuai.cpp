/*
 * Runs the sector ranking window. The kind is read from settings at construction and written back
 * in the destructor. SelectKind normalises a kind, clears the rows when it differs, retitles and
 * requests; showing and F5 both call it with the current kind, which only refreshes. The menu has
 * fixed items plus one checkable item per kind, and each opening syncs the checks with the stored
 * kind. A double click or the members item hands the current sector's code and name to the members
 * window, which is found through the lookup.
 */
#include "ui/boards/BanKuai.h"

#include "core/boards/BoardColumns.h"
#include "core/boards/BoardSettings.h"
#include "core/settings/Settings.h"
#include "ui/boards/BKStocks.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>

// The lookup always returns the same pointer, which may be null.
TFBanKuai::TFBanKuai(TFBKStocks* members) : TFBanKuai(TMembersLookup([members] { return members; })) {}

TFBanKuai::TFBanKuai(TMembersLookup members)
    : TBoardWindow(QStringLiteral("FBanKuai"), QSize(290, 535), 5000), FMembers(std::move(members)),
      FWorker(QStringLiteral("TThrdBK"), FetchBKList,
              [this](const TBKRequest& request, TBoardReply reply) { Deliver(request, std::move(reply)); }) {
    FGrid->SetFontSize(Settings()->FontSize);
    FGrid->SetFontName(Settings()->Font);
    FollowNeededWidth();
    FGrid->SetShowMainTitle(true);
    FGrid->SetLoading(true);
    for (const TBoardColumn& c : BKColumns())
        FGrid->AddColumn(c);
    FGrid->SetLoading(false);
    // Read before the title is set, because the title is the caption of that kind.
    FIndex = ReadBKIndex();
    FGrid->SetMainTitle(QString::fromUtf8(BKKindOf(FIndex).Caption));
    BuildMenu();
}

TFBanKuai::~TFBanKuai() {
    WriteBKIndex(FIndex);
}

void TFBanKuai::BuildMenu() {
    FPopup.addAction(QStringLiteral("刷新 F5"), this, [this] { SelectKind(FIndex); });
    FPopup.addAction(QStringLiteral("包含的股票(双击)"), this, [this] { OpenMembers(); });
    FPopup.addAction(QStringLiteral("退出 (中间键或ESC)"), this, [this] { hide(); });
    FPopup.addSeparator();
    // The group belongs to the popup, so it lives exactly as long as the menu. A QActionGroup is
    // exclusive by default, so one kind at most shows checked.
    auto* kinds = new QActionGroup(&FPopup);
    for (const TBKKind& kind : BKKinds()) {
        QAction* item = FPopup.addAction(QString::fromUtf8(kind.MenuText));
        item->setStatusTip(QLatin1String(kind.Hint));
        item->setCheckable(true);
        // The code kept in the item is what the aboutToShow handler compares with FIndex.
        item->setData(QLatin1String(kind.Code));
        kinds->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, code = QLatin1String(kind.Code)] { SelectKind(code); });
    }
    connect(&FPopup, &QMenu::aboutToShow, this, [this, kinds] {
        for (QAction* item : kinds->actions())
            item->setChecked(item->data().toString() == FIndex);
    });
}

void TFBanKuai::SelectKind(const QString& kind) {
    // NormalBKIndex maps an unknown kind to "GN", so for example "XX" stores and requests "GN".
    const QString index = NormalBKIndex(kind);
    if (index != FIndex) {
        // The old kind's sectors must not stand under the new title, not even
        // when the new kind's reply fails.
        FData.DelAll();
        FGrid->RefleshRows();
    }
    FIndex = index;
    FGrid->SetMainTitle(QString::fromUtf8(BKKindOf(FIndex).Caption));
    // Requests even when the kind is unchanged, which is how the refresh item, F5 and showing
    // refresh the rows.
    Request();
}

void TFBanKuai::Request() {
    if (!isVisible() || !BeginRequest())
        return;
    FWorker.Post({FIndex});
}

void TFBanKuai::Deliver(const TBKRequest& request, TBoardReply reply) {
    // A kind switched while this was out: its rows belong under another title.
    if (request.Kind == FIndex)
        Install(reply);
    EndRequest();
}

void TFBanKuai::CancelWork() {
    FWorker.Cancel();
}

void TFBanKuai::OpenMembers() {
    // The lookup runs at each call; with no lookup, or when it yields null, nothing happens.
    TFBKStocks* members = FMembers ? FMembers() : nullptr;
    if (!members)
        return;
    const QString code = FGrid->GetCurID();
    // With no current row the code is empty; the members window then switches to it, but its
    // Request sends nothing for a blank code. A code not found in the data gives an empty name.
    const TDataRec* rec = FData.FindByID(code);
    members->RefleshBK(code, rec ? rec->Value(QStringLiteral("BKName")) : QString());
}

void TFBanKuai::showEvent(QShowEvent* event) {
    TBoardWindow::showEvent(event);
    // Same kind as stored, so the rows are kept; only the title is set again and a request goes
    // out.
    SelectKind(FIndex);
}

void TFBanKuai::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        SelectKind(FIndex);
        return;
    }
    TBoardWindow::keyReleaseEvent(event);
}

void TFBanKuai::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button double-clicks; another button's second press is a press.
    if (event->button() != Qt::LeftButton) {
        TBoardWindow::mouseDoubleClickEvent(event);
        return;
    }
    OpenMembers();
}

void TFBanKuai::contextMenuEvent(QContextMenuEvent* event) {
    FPopup.popup(event->globalPos());
}
