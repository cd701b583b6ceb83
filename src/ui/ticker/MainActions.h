#pragma once
// The ticker's action table: each command once, with its component name,
// its caption (which names the window key), the global hot key that
// triggers it, its keys on the main window and its handler. The pop-up
// menu, the main window's keys and the global hot keys are made from it. A
// handler that comes back empty means the command cannot be done now (its
// window does not exist): the menu leaves the item out, and neither the
// window key nor the hot key is set.
//
// A new window's command is one row here, naming the window or opener that
// its window-table row puts into Openers().

#include "ui/ticker/HotKeyTable.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TFMain;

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
};

const std::vector<TActionRow>& MainActionRows();
const TActionRow* FindActionRow(const QString& name);
const TActionRow* ActionRowForHotKey(THotKey key);
