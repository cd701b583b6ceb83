/*
 * Converts between Qt keys and the keysym names used in portal triggers. PortalTriggerText writes
 * the modifiers CTRL, ALT, SHIFT in that order followed by the key's keysym name;
 * ReadPortalTrigger tries the program's own shortcut parser on the description first and, failing
 * that, swaps the last key name for the program's name of that keysym and parses again. The table
 * serves both directions.
 */
#include "platform/freedesktop/PortalTrigger.h"

#include "core/util/HotKeyText.h"

#include <QStringList>
#include <array>
#include <qnamespace.h>

namespace {
struct TKeysym {
    int key;
    const char* name;
};

// Keys whose keysym name is not the character itself.
constexpr std::array<TKeysym, 47> kKeysymNames{{
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_PageUp, "Page_Up"},
    {Qt::Key_PageDown, "Page_Down"},
    {Qt::Key_End, "End"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Space, "space"},
    {Qt::Key_Exclam, "exclam"},
    {Qt::Key_QuoteDbl, "quotedbl"},
    {Qt::Key_NumberSign, "numbersign"},
    {Qt::Key_Dollar, "dollar"},
    {Qt::Key_Percent, "percent"},
    {Qt::Key_Ampersand, "ampersand"},
    {Qt::Key_Apostrophe, "apostrophe"},
    {Qt::Key_ParenLeft, "parenleft"},
    {Qt::Key_ParenRight, "parenright"},
    {Qt::Key_Asterisk, "asterisk"},
    {Qt::Key_Plus, "plus"},
    {Qt::Key_Comma, "comma"},
    {Qt::Key_Minus, "minus"},
    {Qt::Key_Period, "period"},
    {Qt::Key_Slash, "slash"},
    {Qt::Key_Colon, "colon"},
    {Qt::Key_Semicolon, "semicolon"},
    {Qt::Key_Less, "less"},
    {Qt::Key_Equal, "equal"},
    {Qt::Key_Greater, "greater"},
    {Qt::Key_Question, "question"},
    {Qt::Key_At, "at"},
    {Qt::Key_BracketLeft, "bracketleft"},
    {Qt::Key_Backslash, "backslash"},
    {Qt::Key_BracketRight, "bracketright"},
    {Qt::Key_AsciiCircum, "asciicircum"},
    {Qt::Key_Underscore, "underscore"},
    {Qt::Key_QuoteLeft, "grave"},
    {Qt::Key_BraceLeft, "braceleft"},
    {Qt::Key_Bar, "bar"},
    {Qt::Key_BraceRight, "braceright"},
    {Qt::Key_AsciiTilde, "asciitilde"},
}};

// Letters become lower case (Key_Z gives "z"), digits are their own character as Qt codes for 0 to
// 9 equal their ASCII codes, and Key_F10 gives "F10"; other keys come from the table, or empty.
QString KeysymName(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return QString(QChar(qtKey - Qt::Key_A + u'a'));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return QString(QChar(qtKey));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
    for (const TKeysym& k : kKeysymNames)
        if (k.key == qtKey)
            return QLatin1String(k.name);
    return {};
}

// A keysym name read back as the program's own key name.
QString ProgramKeyName(const QString& keysym) {
    // Matched without case, so "page_up" gives the program's name for Key_PageUp; an unknown name
    // comes back unchanged.
    for (const TKeysym& k : kKeysymNames)
        if (keysym.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return HotKeyToShortCut(0, k.key);
    return keysym;
}
} // namespace

QString PortalTriggerText(int modifiers, int qtKey) {
    const QString key = KeysymName(qtKey);
    if (key.isEmpty())
        return {};
    QString text;
    if (modifiers & HkCtrl)
        text += QStringLiteral("CTRL+");
    if (modifiers & HkAlt)
        text += QStringLiteral("ALT+");
    if (modifiers & HkShift)
        text += QStringLiteral("SHIFT+");
    return text + key;
}

bool ReadPortalTrigger(const QString& description, int& modifiers, int& qtKey) {
    const QString text = description.trimmed();
    // Reset before each parse, as a failed first attempt may leave bits set.
    modifiers = 0;
    if (ShortCutToHotKey(text, modifiers, qtKey))
        return true;
    // The search starts at the second-to-last character so a key that is itself "+" survives: in
    // "Ctrl++" it finds the '+' at index 4 and the key is "+"; with no '+' sep is -1 and the whole
    // text is the key.
    const qsizetype sep = text.lastIndexOf(u'+', text.size() - 2);
    const QString key = ProgramKeyName(text.mid(sep + 1));
    modifiers = 0;
    // "Ctrl+Alt+Page_Up" is parsed again as "Ctrl+Alt+" plus the program's name for Page_Up.
    return ShortCutToHotKey(text.left(sep + 1) + key, modifiers, qtKey);
}
