/*
 * Routes the dialogs' info and error boxes either to an installed sink or to a real
 * application-modal QMessageBox over the active window. The sink is a function-local static, so it
 * exists on first use.
 */
#include "ui/dialogs/DialogMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TDialogMsgSink& Sink() {
    static TDialogMsgSink sink;
    return sink;
}

void ShowBox(TDialogMsgKind kind, const QString& text) {
    // A non-empty sink receives the unmarked text and no box is shown.
    if (Sink()) {
        Sink()(kind, text);
        return;
    }
    const bool error = kind == TDialogMsgKind::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, QStringLiteral("提示信息"),
                    text + (error ? QStringLiteral("！") : QStringLiteral("．")), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

TDialogMsgSink SetDialogMsgSink(TDialogMsgSink sink) {
    // The old sink is moved out before the new one is assigned, so the caller gets it back to
    // restore later.
    TDialogMsgSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void DialogInfoBox(const QString& text) {
    ShowBox(TDialogMsgKind::Info, text);
}

void DialogErrorBox(const QString& text) {
    ShowBox(TDialogMsgKind::Error, text);
}
