#include "ui/base/Bas.h"

#include "ui/base/WindowPosition.h"

#include <QEventLoop>
#include <QKeyEvent>

TFBas::TFBas(const QString& name, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    setObjectName(name);
    move(ReadWindowPos(name));
}

TFBas::~TFBas() {
    if (FKeepsPosition)
        SavePosition();
    if (FModalLoop)
        FModalLoop->quit();
}

void TFBas::SavePosition() const {
    WriteWindowPos(objectName(), pos());
}

void TFBas::ShowModal() {
    if (FModalLoop)
        return;
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    FModalLoop = &loop;
    QPointer<TFBas> self(this);
    loop.exec();
    if (self)
        setWindowModality(Qt::NonModal);
}

void TFBas::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TFBas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (FModalLoop)
        FModalLoop->quit();
}
