#pragma once
// The movement types dialog: eleven bullish and eleven bearish types to
// tick. 确定 stores the ticked codes as UnusualFilter ("code," each, bullish
// first); the movement window asks for them from its next request on. The
// start-up makes one, hidden; each showing ticks what is stored then.

#include <QDialog>
#include <QList>

class QListWidget;

class TFUnusualSettion : public QDialog {
    Q_OBJECT
public:
    explicit TFUnusualSettion(QWidget* parent = nullptr);

    QListWidget& Up() { return *clbUp; }
    QListWidget& Down() { return *clbDown; }
    // The filter text the ticks make now.
    QString FilterText() const;
    // Stores the filter; false (with a message shown) when config.ini could not be written.
    bool Save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill(QListWidget* list, int way);
    void LoadTicks();

    QListWidget* clbUp = nullptr;
    QListWidget* clbDown = nullptr;
    QList<int> cbUp, cbDown; // the codes beside the names, in the same order
};
