#pragma once
// Actions on keys that a window handles when they are released. A line edit
// or list accepts the release of every key, so the window never sees it;
// this filter watches the window's own widgets instead. The press of such a
// key is swallowed, so Esc does not close a dialog on the way down and its
// release does not reach the window that comes up next.

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

class TKeyUpActions : public QObject {
public:
    explicit TKeyUpActions(QWidget* window);

    void On(int key, std::function<void()> action);
    // Watches the window and every widget it holds now; call once the controls are built.
    void Watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
    QHash<int, std::function<void()>> FActions;
};
