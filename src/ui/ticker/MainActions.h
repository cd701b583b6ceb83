#pragma once
// The ticker's action table: each command once, with its component name,
// its caption (which names the window key), the global hot key that
// triggers it, its keys on the main window, its handler and its place in
// the pop-up menu. The pop-up menu (laid out in the table's order), the main
// window's keys and the global hot keys are made from it and nothing else. A
// handler that comes back empty means the command cannot be done now (its
// window does not exist): the menu leaves the item out, and neither the
// window key nor the hot key is set.
//
// A new window's command is one row here, naming the window or opener that
// its window-table row puts into Openers().

#include "ui/ticker/HotKeyTable.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class TFMain;

// A sub-menu of the pop-up menu: its component name and caption.
struct TSubMenu {
    const char* Name;
    const char16_t* Caption;
};

// Where a row sits in the pop-up menu. Rows come in the table's order; a
// separator parts two sections of the top menu, and a row inside sub-menus
// names them, outermost first (a sub-menu sits where its first item would).
struct TMenuPlace {
    int Section = -1; // -1: not in the menu
    std::vector<TSubMenu> SubMenus = {};
};

struct TActionRow {
    using THandler = std::function<void()>;
    using TMakeHandler = std::function<THandler(TFMain& main)>;

    const char* Name;
    QString Caption;
    std::optional<THotKey> HotKey;
    TMakeHandler Handler;
    // Where the global key does something else than the menu item (it
    // toggles the window that the menu only shows); unset: the same.
    TMakeHandler HotKeyHandler = {};
    // The global key's label on the settings dialog's hot-key page.
    QString HotKeyCaption = {};
    // Keys of the main window that trigger the command while it is active.
    QList<QKeySequence> WindowKeys = {};
    // Where the window keys do something else than the menu item; unset: the same.
    TMakeHandler WindowKeyHandler = {};
    TMenuPlace Menu = {};
};

const std::vector<TActionRow>& MainActionRows();
// Lays `rows` out in `menu` by their menu places, with the actions made for
// them (by component name); a row without an action is left out.
void LayOutMenu(QMenu* menu, const std::vector<TActionRow>& rows, const QHash<QString, QAction*>& actions);
const TActionRow* FindActionRow(const QString& name);
const TActionRow* ActionRowForHotKey(THotKey key);
