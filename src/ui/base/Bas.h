#pragma once
// The base of every window the user places: a top-level window of its own
// that comes back where it was left (config.ini [LastInfo] <name>_Left and
// <name>_Top, read at creation, written at destruction) and hides on Esc.
// Modal dialogs have their own base, TFBasDialog.

#include <QWidget>

class TFBas : public QWidget {
    Q_OBJECT
public:
    // `name` is the window's component name (FMain, FErrorMsg, ...): its object
    // name and the stem of its position keys.
    explicit TFBas(const QString& name, Qt::WindowFlags flags = Qt::Window);
    ~TFBas() override;

    // Alert pop-ups come and go at places of their own and store nothing.
    void SetKeepsPosition(bool keeps) { FKeepsPosition = keeps; }
    bool KeepsPosition() const { return FKeepsPosition; }
    void SavePosition() const;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool FKeepsPosition = true;
};
