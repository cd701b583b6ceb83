/*
 * Registers a hot key from its stored shortcut text, or releases the id when the text cannot be
 * read.
 */
#include "platform/HotKeyShortcut.h"

#include "core/util/HotKeyText.h"

RegisterResult RegisterShortcut(HotKeyService& service, int id, const QString& shortcut) {
    int modifiers = 0;
    int key = 0;
    if (!ShortCutToHotKey(shortcut, modifiers, key)) {
        // The old key is released even on failure, so a key the settings no longer name never
        // stays active.
        service.unregisterHotKey(id);
        if (shortcut.trimmed().isEmpty())
            return RegisterResult::Failure(QStringLiteral("no shortcut is set"));
        return RegisterResult::Failure(
            QStringLiteral("\"%1\" is not a shortcut this program knows").arg(shortcut));
    }
    return service.registerHotKey(id, modifiers, key);
}
