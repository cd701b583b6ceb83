// The main window's pop-up menu (also the tray icon's menu), laid out from
// the action table. Items whose command cannot be done now are left out;
// separators collapse around them and empty sub-menus are not shown.
#include "ui/ticker/Main.h"

#include "core/grid/StockGridModel.h"
#include "ui/base/Openers.h"
#include "ui/ticker/MainActions.h"

#include <QMenu>

namespace {
// One place of the menu: an action row, a separator, or a sub-menu.
struct TMenuSlot {
    const char* Name = nullptr; // null: a separator
    const char16_t* SubMenuCaption = nullptr;
    std::vector<TMenuSlot> Items = {};
};

TMenuSlot Sep() {
    return {};
}

TMenuSlot Sub(const char* name, const char16_t* caption, std::vector<TMenuSlot> items) {
    return {name, caption, std::move(items)};
}

const std::vector<TMenuSlot>& MenuLayout() {
    static const std::vector<TMenuSlot> layout{
        {"popSetForm"},
        {"popRemind"},
        {"popStockPro"},
        Sep(),
        {"popStockSelection"},
        {"popPools"},
        Sep(),
        {"popAddSelfStock"},
        {"mnDelSelfStock"},
        Sub("N6", u"板块操作", {{"popAddType"}, {"popEditBK"}, {"popDelType"}}),
        Sep(),
        {"popExpandBK"},
        {"popCloseBK"},
        {"popShowBKTitle"},
        {"popHideBKTitle"},
        Sep(),
        {"popReflesh"},
        Sub("N4", u"查看",
            {{"popStockSurvey"},
             {"popXG"},
             {"popDetailInfo"},
             {"popTimeMap"},
             {"popKMap"},
             {"popBK"},
             {"popUnUnusual"},
             {"popAList"},
             {"popOverallView"}}),
        Sep(),
        {"popMsgBox"},
        Sub("N12", u"切换显示字段方案",
            {{"popShowFieldTypw1"}, {"popShowFieldTypw2"}, {"popShowFieldTypw3"}}),
        Sep(),
        {"popShowTitle"},
        {"popSHowHideForm"},
        Sep(),
        Sub("popCus", u"定制功能",
            {{"popFirstTopValue"},
             Sub("N5", u"数据", {{"popExportSelfStock"}, {"PopInPutSelfStock"}}),
             {"popAllYD"}}),
        Sub("N8", u"帮助", {{"popHelp"}, {"popVerInfo"}, {"popkey"}, {"popAbout"}, {"popLog"}}),
        Sep(),
        {"popDownSoft"},
        {"popPellucidHome"},
        Sep(),
        {"popExit"},
    };
    return layout;
}

void AddMenuSlots(QMenu* menu, const std::vector<TMenuSlot>& slots, const QHash<QString, QAction*>& actions) {
    for (const TMenuSlot& slot : slots) {
        if (!slot.Name) {
            menu->addSeparator();
        } else if (slot.SubMenuCaption) {
            auto* sub = new QMenu(QString::fromUtf16(slot.SubMenuCaption), menu);
            sub->setObjectName(QString::fromLatin1(slot.Name));
            AddMenuSlots(sub, slot.Items, actions);
            if (sub->isEmpty())
                delete sub;
            else
                menu->addMenu(sub)->setObjectName(sub->objectName());
        } else if (QAction* action = actions.value(QString::fromLatin1(slot.Name))) {
            // Owned by the top menu, shown by whichever (sub-)menu it sits in.
            menu->addAction(action);
        }
    }
}
} // namespace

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
    AddMenuSlots(FMenu, MenuLayout(), FActions);
}
