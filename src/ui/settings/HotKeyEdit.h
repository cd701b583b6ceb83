#pragma once
// A hot-key editor (the product's hot-key control): pressing a key with its
// modifiers shows the shortcut as config.ini stores it ("Ctrl+Alt+D"). A key
// pressed without Ctrl or Alt gets Alt, so no bare key or Shift+key is ever
// taken from every other program on the desktop. Esc is no shortcut: it
// cancels the edit (the editor shows again what it had when it took the
// focus) and goes no further, so neither its press nor its release closes
// the dialog.

#include <QLineEdit>

class THotKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit THotKeyEdit(QWidget* parent = nullptr);

    // The shortcut text shown; empty for none.
    QString ShortCut() const { return text(); }
    void SetShortCut(const QString& text) {
        setText(text);
        FBeforeEdit = text;
    }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString FBeforeEdit;
};
