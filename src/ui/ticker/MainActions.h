#pragma once
// The ticker's action table: each command once, with its component name,
// its caption (which names the window key), the global hot key that
// triggers it and its handler. The pop-up menu and the global hot keys are
// made from it. A handler that comes back empty means the command cannot be
// done now (its window does not exist): the menu leaves the item out and the
// hot key is not registered.
//
// A new window's command is one row here, naming the window or opener that
// its window-table row puts into Openers().

#include "ui/ticker/HotKeyTable.h"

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
};

const std::vector<TActionRow>& MainActionRows();
const TActionRow* FindActionRow(const QString& name);
const TActionRow* ActionRowForHotKey(THotKey key);
