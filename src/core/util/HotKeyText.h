#pragma once
// Shortcut texts as stored in config.ini ("Alt+Z", "Ctrl+Shift+F10") and the
// key they name.

#include <QString>

enum HotKeyModifier { HkAlt = 1, HkCtrl = 2, HkShift = 4 };

// Splits the text at '+'; Alt, Ctrl and Shift add to modifiers (the caller
// starts them at 0); key is the Qt::Key of the last part (letters, digits,
// F1..F35, arrows, Home, End, PgUp, PgDown, Ins, Del, Space, Tab, Esc, ...).
// False when the text is empty or the key name is unknown.
bool ShortCutToHotKey(const QString& shortcut, int& modifiers, int& key);

// The text form of a modifier set (HotKeyModifier bits) and a Qt::Key, in the
// order "Shift+Ctrl+Alt+Key"; empty when the key has no name.
QString HotKeyToShortCut(int modifiers, int key);
