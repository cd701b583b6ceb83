#pragma once
// The base of the program's modal dialogs, run with exec(): like every window
// the user places, a dialog comes back where it was left (config.ini
// [LastInfo] <name>_Left and <name>_Top) and closes on Esc.
//
// Esc closes on its release, as on the other windows: closed on the press,
// the release would reach the window underneath, and the ticker hides on an
// Esc release. Enter presses no default button; a dialog that wants Enter
// connects it where it means something (a line edit's returnPressed).

#include <QDialog>

class TFBasDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the dialog's component name: its object name and the stem of
    // its position keys.
    explicit TFBasDialog(const QString& name, Qt::WindowFlags flags = Qt::Dialog);
    ~TFBasDialog() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
