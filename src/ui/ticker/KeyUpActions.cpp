#include "ui/ticker/KeyUpActions.h"

#include <QKeyEvent>
#include <QWidget>

// The window is the filter's parent, so the filter is destroyed with it.
TKeyUpActions::TKeyUpActions(QWidget* window) : QObject(window), FWindow(window) {}

void TKeyUpActions::On(int key, std::function<void()> action) {
    // Registering a key again replaces its earlier action.
    FActions.insert(key, std::move(action));
}

// Widgets added to the window after this call are not watched.
void TKeyUpActions::Watch() {
    FWindow->installEventFilter(this);
    for (QWidget* w : FWindow->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TKeyUpActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // A pop-up (a combo box's list) is a window of its own and keeps its keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != FWindow)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto it = FActions.constFind(key->key());
    // Keys with any modifier, and keys with no action, pass on untouched.
    if (it == FActions.constEnd() || key->modifiers() != Qt::NoModifier)
        return false;
    // The press and the auto-repeated releases are swallowed too, so the action runs once per real
    // release.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
        (*it)();
    return true;
}
