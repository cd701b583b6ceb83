/*
 * Carries out the current row's security actions for a board window. The id comes from a callback
 * read on each action, and each opener is looked up anew through its function pointer, so a window
 * that is absent now is skipped. Keys, clicks and menu items all end in Open, which stops only
 * when an id is needed and empty.
 */
#include "ui/boards/StockRowActions.h"

#include "ui/base/Openers.h"

#include <QKeyEvent>
#include <QMenu>

TStockRowActions::TStockRowActions(std::function<QString()> currentId, TAddToWatchList addToWatchList)
    : FCurrentId(std::move(currentId)), FAddToWatchList(std::move(addToWatchList)) {}

void TStockRowActions::AddToWatchList() const {
    const QString id = FCurrentId();
    if (!id.isEmpty() && FAddToWatchList)
        FAddToWatchList(id);
}

void TStockRowActions::Open(TOpeners::TStockOpener (*opener)(), bool needsId) const {
    const QString id = FCurrentId();
    if (needsId && id.isEmpty())
        return;
    if (const auto open = opener())
        open(id);
}

bool TStockRowActions::HandleKey(const QKeyEvent& event) const {
    // Modifiers must match exactly, so Ctrl+Shift+V or Shift+F10 fall through and return false.
    const bool ctrl = event.modifiers() == Qt::ControlModifier;
    if ((ctrl && event.key() == Qt::Key_V) ||
        (event.key() == Qt::Key_F10 && event.modifiers() == Qt::NoModifier))
        Open(ShowStockSurvey, true);
    else if (ctrl && event.key() == Qt::Key_X)
        Open(ShowStockLX, false);
    else if (ctrl && event.key() == Qt::Key_D)
        Open(ShowDetailInfo, false);
    else
        return false;
    return true;
}

void TStockRowActions::HandleClick(Qt::KeyboardModifiers modifiers) const {
    // Ctrl is tested first, so Ctrl+Shift+click opens the intraday chart.
    if (modifiers.testFlag(Qt::ControlModifier))
        Open(ShowTimeMap, true);
    else if (modifiers.testFlag(Qt::ShiftModifier))
        Open(ShowKMap, true);
}

void TStockRowActions::AddItems(QMenu& menu, const QString& addCaption) const {
    if (FAddToWatchList)
        menu.addAction(addCaption, [this] { AddToWatchList(); });
    AddOpenerItems(menu);
}

void TStockRowActions::AddOpenerItems(QMenu& menu) const {
    struct Item {
        TOpeners::TStockOpener (*opener)();
        const char* caption;
        bool needsId;
    };
    const Item items[] = {
        {ShowStockSurvey, "查看个股概况 Ctrl+V(或F10)", false},
        {ShowStockLX, "个股相关联想 Ctrl+X", false},
        {ShowDetailInfo, "个股即时行情明细 Ctrl+D", false},
        {ShowTimeMap, "分时图 Ctrl+左键", true},
        {ShowKMap, "K线图  Shift+左键", true},
    };
    for (const Item& item : items)
        if (item.opener())
            menu.addAction(QString::fromUtf8(item.caption),
                           [this, item] { Open(item.opener, item.needsId); });
}
