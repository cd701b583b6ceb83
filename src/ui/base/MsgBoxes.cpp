/*
 * Shows the program's message boxes, or passes the kind and the bare text to a hook while one is
 * set. A box gets the active window as parent, or stays on top when there is none.
 */
#include "ui/base/MsgBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TMsgBoxHook& Hook() {
    // One hook for the program, created at first use; setting an empty function brings the real
    // boxes back.
    static TMsgBoxHook hook;
    return hook;
}

// The ticker stays on top of everything, so a box without a parent window
// must too, or it opens hidden behind it.
QMessageBox::StandardButton Run(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton) {
    // Null when none of the program's windows is active, for instance while only the ticker is
    // shown.
    QWidget* parent = QApplication::activeWindow();
    QMessageBox box(icon, MsgBoxCaption(), text, buttons, parent);
    if (!parent)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setDefaultButton(defaultButton);
    // exec() blocks until the box closes and returns the button pressed.
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

QString MsgBoxCaption() {
    return QStringLiteral("提示信息");
}

void SetMsgBoxHook(TMsgBoxHook hook) {
    Hook() = std::move(hook);
}

void InfoMsgBox(const QString& text) {
    if (Hook()) {
        // The hook gets the text without the final mark and its answer is ignored here.
        Hook()(TMsgBoxKind::Info, text);
        return;
    }
    Run(QMessageBox::Information, text + QStringLiteral("．"), QMessageBox::Ok, QMessageBox::Ok);
}

void ErrorBox(const QString& text) {
    if (Hook()) {
        Hook()(TMsgBoxKind::Error, text);
        return;
    }
    Run(QMessageBox::Critical, text + QStringLiteral("！"), QMessageBox::Ok, QMessageBox::Ok);
}

bool AskBox(const QString& text) {
    if (Hook())
        return Hook()(TMsgBoxKind::Ask, text);
    // No is the default button, so Enter on a question that is not read declines it.
    return Run(QMessageBox::Question, text + QStringLiteral("？"), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}
