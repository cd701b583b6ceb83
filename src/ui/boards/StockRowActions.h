#pragma once
// What the sector members and A-share ranking windows do with the security
// of their current row: add it to the watch list, open its survey, related
// stocks, quote detail and charts. Adding, the charts, Ctrl+V and F10 need an
// id; Ctrl+X, Ctrl+D and the menu's survey, related and detail items pass it
// on even when empty, and the window they open decides. An item whose window
// does not exist is left out of the menu.

#include "ui/base/Openers.h"

#include <QString>
#include <functional>

class QKeyEvent;
class QMenu;

class TStockRowActions {
public:
    using TAddToWatchList = std::function<void(const QString& stockId)>;

    TStockRowActions(std::function<QString()> currentId, TAddToWatchList addToWatchList);

    void AddToWatchList() const;
    // Ctrl+V, F10, Ctrl+X, Ctrl+D; true when the key was one of them.
    bool HandleKey(const QKeyEvent& event) const;
    // Ctrl + left click: intraday chart; Shift + left click: daily K-line chart.
    void HandleClick(Qt::KeyboardModifiers modifiers) const;
    // The add item (captioned addCaption) and the opener items.
    void AddItems(QMenu& menu, const QString& addCaption) const;
    void AddOpenerItems(QMenu& menu) const;

private:
    void Open(TOpeners::TStockOpener (*opener)(), bool needsId) const;

    std::function<QString()> FCurrentId;
    TAddToWatchList FAddToWatchList;
};
