#pragma once
// Hot keys given as the shortcut texts stored in config.ini ("Alt+Z").

#include "platform/HotKeyService.h"

// Replaces whatever id held with the key the text names. An empty or
// unreadable text leaves id without a key and says so.
RegisterResult RegisterShortcut(HotKeyService& service, int id, const QString& shortcut);
