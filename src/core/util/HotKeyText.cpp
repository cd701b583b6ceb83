#include "core/util/HotKeyText.h"

#include <QList>
#include <QStringView>
#include <array>
#include <qnamespace.h>

// Every part of a shortcut text is a whole name. The key is looked up by its
// full name, so "F10", "Left" or "Home" name their own keys rather than the
// key of their first letter.

namespace {

struct KeyName {
    const char* name;
    int key;
};

// The first name of a key is the one written back.
constexpr std::array<KeyName, 23> kKeyNames{{
    {"BkSp", Qt::Key_Backspace},
    {"Backspace", Qt::Key_Backspace},
    {"Tab", Qt::Key_Tab},
    {"Esc", Qt::Key_Escape},
    {"Escape", Qt::Key_Escape},
    {"Enter", Qt::Key_Return},
    {"Return", Qt::Key_Return},
    {"Space", Qt::Key_Space},
    {"PgUp", Qt::Key_PageUp},
    {"PageUp", Qt::Key_PageUp},
    {"PgDn", Qt::Key_PageDown},
    {"PgDown", Qt::Key_PageDown},
    {"PageDown", Qt::Key_PageDown},
    {"End", Qt::Key_End},
    {"Home", Qt::Key_Home},
    {"Left", Qt::Key_Left},
    {"Up", Qt::Key_Up},
    {"Right", Qt::Key_Right},
    {"Down", Qt::Key_Down},
    {"Ins", Qt::Key_Insert},
    {"Insert", Qt::Key_Insert},
    {"Del", Qt::Key_Delete},
    {"Delete", Qt::Key_Delete},
}};

constexpr int kFunctionKeys = 35;

// Printable ASCII keys share their code with Qt::Key; letters are upper case there.
bool SingleCharKey(QStringView name, int& key) {
    if (name.size() != 1)
        return false;
    const char16_t c = name[0].unicode();
    if (c <= 0x20 || c >= 0x7f)
        return false;
    key = (c >= u'a' && c <= u'z') ? c - 32 : c;
    return true;
}

bool FunctionKey(QStringView name, int& key) {
    if (name.size() < 2 || name.size() > 3 || !name.startsWith(u'F', Qt::CaseInsensitive))
        return false;
    int n = 0;
    for (QChar c : name.sliced(1)) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < 1 || n > kFunctionKeys || name[1] == u'0')
        return false;
    key = Qt::Key_F1 + n - 1;
    return true;
}

bool KeyFromName(QStringView name, int& key) {
    if (SingleCharKey(name, key) || FunctionKey(name, key))
        return true;
    for (const KeyName& k : kKeyNames) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            key = k.key;
            return true;
        }
    }
    return false;
}

bool ModifierFromName(QStringView name, int& modifier) {
    if (name.compare(u"Alt", Qt::CaseInsensitive) == 0)
        modifier = HkAlt;
    else if (name.compare(u"Ctrl", Qt::CaseInsensitive) == 0 ||
             name.compare(u"Control", Qt::CaseInsensitive) == 0)
        modifier = HkCtrl;
    else if (name.compare(u"Shift", Qt::CaseInsensitive) == 0)
        modifier = HkShift;
    else
        return false;
    return true;
}

// Splits off the key part; a trailing "+" that follows a separator (or
// stands alone) is the "+" key itself, as in "Ctrl++".
bool SplitKeyPart(QStringView text, QStringView& modifierPart, QStringView& keyPart) {
    if (text == u"+") {
        modifierPart = {};
        keyPart = text;
        return true;
    }
    if (text.endsWith(u"++")) {
        modifierPart = text.chopped(2);
        keyPart = text.last(1);
        return true;
    }
    const qsizetype sep = text.lastIndexOf(u'+');
    modifierPart = sep < 0 ? QStringView() : text.first(sep);
    keyPart = text.sliced(sep + 1).trimmed();
    return !keyPart.isEmpty();
}

// An unknown modifier fails the whole text: dropping it would grab the bare
// key system-wide.
bool ReadModifiers(QStringView part, int& modifiers) {
    modifiers = 0;
    if (part.isEmpty())
        return true;
    for (QStringView name : part.split(u'+')) {
        int m = 0;
        if (!ModifierFromName(name.trimmed(), m))
            return false;
        modifiers |= m;
    }
    return true;
}

QString KeyToName(int key) {
    if (key > 0x20 && key < 0x7f && !(key >= 'a' && key <= 'z'))
        return QString(QChar(key));
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return u'F' + QString::number(key - Qt::Key_F1 + 1);
    for (const KeyName& k : kKeyNames)
        if (k.key == key)
            return QLatin1String(k.name);
    return QString();
}

} // namespace

bool ShortCutToHotKey(const QString& shortcut, int& modifiers, int& key) {
    const QStringView text = QStringView(shortcut).trimmed();
    QStringView modifierPart, keyPart;
    int mods = 0, k = 0;
    if (text.isEmpty() || !SplitKeyPart(text, modifierPart, keyPart) || !ReadModifiers(modifierPart, mods) ||
        !KeyFromName(keyPart, k))
        return false;
    modifiers |= mods;
    key = k;
    return true;
}

QString HotKeyToShortCut(int modifiers, int key) {
    const QString name = KeyToName(key);
    if (name.isEmpty())
        return QString();
    QString text;
    if (modifiers & HkShift)
        text += QLatin1String("Shift+");
    if (modifiers & HkCtrl)
        text += QLatin1String("Ctrl+");
    if (modifiers & HkAlt)
        text += QLatin1String("Alt+");
    return text + name;
}
