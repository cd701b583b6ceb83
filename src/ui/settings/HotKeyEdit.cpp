/*
 * Turns key presses into shortcut text in a read-only line edit. Modifier-only and unknown keys
 * are swallowed while the user reaches the real key, and Esc puts back the text from focus-in. Any
 * other key is named through HotKeyToShortCut, after its modifiers are mapped to Hk flags.
 */
#include "ui/settings/HotKeyEdit.h"

#include "core/util/HotKeyText.h"

#include <QKeyEvent>

namespace {
bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

int HotKeyModifiers(Qt::KeyboardModifiers modifiers) {
    int result = 0;
    if (modifiers & Qt::AltModifier)
        result |= HkAlt;
    if (modifiers & Qt::ControlModifier)
        result |= HkCtrl;
    if (modifiers & Qt::ShiftModifier)
        result |= HkShift;
    // Without Alt or Ctrl, Alt is added: plain F5 gives Alt with F5, and Shift+F5 gives
    // Alt+Shift+F5.
    if (!(result & (HkAlt | HkCtrl)))
        result |= HkAlt;
    return result;
}
} // namespace

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void THotKeyEdit::focusInEvent(QFocusEvent* event) {
    FBeforeEdit = text();
    QLineEdit::focusInEvent(event);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        setText(FBeforeEdit);
        event->accept();
        return;
    }
    // Holding Ctrl alone names nothing yet; the shortcut is taken when the non-modifier key
    // arrives with Ctrl in its modifiers.
    if (IsModifierKey(key) || key == Qt::Key_unknown) {
        event->accept();
        return;
    }
    const QString text = HotKeyToShortCut(HotKeyModifiers(event->modifiers()), key);
    // A key the settings cannot name keeps what was there.
    if (!text.isEmpty())
        setText(text);
    event->accept();
}

void THotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
    // Every key belongs to the editor, the dialog's Esc included.
    event->accept();
}
