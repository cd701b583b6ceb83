/*
 * Restores a window's stored position at construction and, unless SetKeepsPosition turned it off,
 * stores it again at destruction. A plain Esc release hides the window rather than closing it.
 */
#include "ui/base/Bas.h"

#include "ui/base/WindowPosition.h"

#include <QKeyEvent>

TFBas::TFBas(const QString& name, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    setObjectName(name);
    move(ReadWindowPos(name));
}

TFBas::~TFBas() {
    if (FKeepsPosition)
        SavePosition();
}

void TFBas::SavePosition() const {
    WriteWindowPos(objectName(), pos());
}

void TFBas::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
