/*
 * Restores a dialog's stored position at construction and always stores it at destruction. Esc,
 * Return and Enter presses are kept from QDialog, and a plain Esc release rejects the dialog.
 */
#include "ui/base/BasDialog.h"

#include "ui/base/WindowPosition.h"

#include <QKeyEvent>

namespace {
bool IsPlain(const QKeyEvent& event, std::initializer_list<int> keys) {
    // Only the keypad flag is allowed, so the keypad's Enter counts as plain and Ctrl+Enter does
    // not.
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    for (int key : keys)
        if (event.key() == key)
            return true;
    return false;
}
} // namespace

TFBasDialog::TFBasDialog(const QString& name, Qt::WindowFlags flags) : QDialog(nullptr, flags) {
    setObjectName(name);
    move(ReadWindowPos(name));
}

TFBasDialog::~TFBasDialog() {
    WriteWindowPos(objectName(), pos());
}

void TFBasDialog::keyPressEvent(QKeyEvent* event) {
    if (IsPlain(*event, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})) {
        // Ignored instead of passed to QDialog, whose own handling would reject on the Esc press
        // or press the default button on Enter.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFBasDialog::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
