#pragma once
// Keys as the desktop portal's global shortcuts name them: a preferred
// trigger is written in the XDG shortcut form ("ALT+z", "CTRL+SHIFT+F10",
// modifiers in capitals, the key by its keysym name), and the desktop
// answers with a description of the key it assigned, in words of its own.

#include <QString>

// The XDG shortcut form of a key (HotKeyModifier bits, a Qt::Key); empty
// when the key has no keysym name here.
QString PortalTriggerText(int modifiers, int qtKey);

// Reads a trigger description ("Alt+Z", "ALT+z", "Ctrl+Alt+Page_Up").
// False when it names a modifier the program has no use for (Super, Meta)
// or a key it does not know.
bool ReadPortalTrigger(const QString& description, int& modifiers, int& qtKey);
