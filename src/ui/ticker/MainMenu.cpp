// The main window's pop-up menu (also the tray icon's menu), laid out from
// the action table's menu places alone. Items whose command cannot be done
// now are left out, and so are separators and sub-menus left with nothing.
#include "ui/ticker/Main.h"

#include "core/grid/StockGridModel.h"
#include "ui/base/Openers.h"
#include "ui/ticker/MainActions.h"

#include <QMenu>

namespace {
QMenu* SubMenuOf(QMenu* parent, const TSubMenu& sub) {
    const QString name = QString::fromLatin1(sub.Name);
    for (QMenu* menu : parent->findChildren<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return menu;
    auto* menu = new QMenu(QString::fromUtf16(sub.Caption), parent);
    menu->setObjectName(name);
    parent->addMenu(menu)->setObjectName(name);
    return menu;
}
} // namespace

void LayOutMenu(QMenu* menu, const std::vector<TActionRow>& rows, const QHash<QString, QAction*>& actions) {
    int section = -1;
    for (const TActionRow& row : rows) {
        QAction* action = actions.value(QString::fromLatin1(row.Name));
        if (row.Menu.Section < 0 || !action)
            continue;
        if (section >= 0 && row.Menu.Section != section)
            menu->addSeparator();
        section = row.Menu.Section;
        QMenu* into = menu;
        for (const TSubMenu& sub : row.Menu.SubMenus)
            into = SubMenuOf(into, sub);
        // Owned by the top menu, shown by whichever (sub-)menu it sits in.
        into->addAction(action);
    }
}

QString TFMain::CurrentStock() const {
    return FModel ? FModel->GetCurStock() : QString();
}

// Related stocks and the survey are about a security; without one the user
// is offered the stock search instead.
void TFMain::OpenForStock(const std::function<void(const QString&)>& open, const QString& stockId) {
    if (stockId.isEmpty())
        ToggleWindow(Openers().Window(QStringLiteral("FAddSelfStock")));
    else if (open)
        open(stockId);
}

void TFMain::AddSector() {
    const QString name = FEnv.AskBKName(QString()).trimmed();
    if (FModel && !name.isEmpty())
        FModel->AddBK(name, true);
}

void TFMain::RenameSector() {
    if (!FModel)
        return;
    const QString name = FEnv.AskBKName(FModel->GetCurBKName()).trimmed();
    if (!name.isEmpty())
        FModel->UpdateBKName(name);
}

void TFMain::BuildActions() {
    qDeleteAll(FActions);
    FActions.clear();
    qDeleteAll(FWindowKeyActions);
    FWindowKeyActions.clear();
    for (const TActionRow& row : MainActionRows()) {
        TActionRow::THandler handler = row.Handler(*this);
        if (!handler)
            continue;
        auto* action = new QAction(row.Caption, FMenu);
        action->setObjectName(QString::fromLatin1(row.Name));
        connect(action, &QAction::triggered, this, [run = handler] { run(); });
        FActions.insert(action->objectName(), action);
        AddWindowKeys(row, handler);
    }
}

void TFMain::AddWindowKeys(const TActionRow& row, const std::function<void()>& menuHandler) {
    if (row.WindowKeys.isEmpty())
        return;
    TActionRow::THandler handler = row.WindowKeyHandler ? row.WindowKeyHandler(*this) : menuHandler;
    if (!handler)
        return;
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(row.Name));
    action->setShortcuts(row.WindowKeys);
    connect(action, &QAction::triggered, this, [run = std::move(handler)] { run(); });
    addAction(action);
    FWindowKeyActions << action;
}

void TFMain::BuildMainPopupMenu() {
    // The actions go first: clear() would delete them behind the table's back.
    qDeleteAll(FActions);
    FActions.clear();
    FMenu->clear();
    for (QMenu* sub : FMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
    BuildActions();
    LayOutMenu(FMenu, MainActionRows(), FActions);
}
