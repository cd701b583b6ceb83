#pragma once
// "添加自选股": finds securities by code, name or pinyin initials and adds the
// picked one to the current sector of the ticker grid. Created once at
// start-up and kept; shown and hidden by the main window.

#include "ui/base/Bas.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMouseEvent;
class QMenu;
class QAction;
class QPushButton;
class QTimer;
class TStockGridModel;
class TStockSearch;

class TFAddSelfStock : public TFBas {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 800;
    // The grid that stocks are added to; it may come and go (null while there is none).
    using GridModel = std::function<TStockGridModel*()>;

    // Without a search the dialog makes its own on the "Search" host. The
    // local table is fetched once, at creation.
    explicit TFAddSelfStock(GridModel grid, TStockSearch* search = nullptr);

    // Shows the dialog when hidden, hides it when visible.
    void Toggle();
    // The pause after the last change of the text before a search starts.
    void SetSearchDelay(int ms);
    // Searches for the edit's text now.
    void FindStock();
    // The id of the selected line, or empty.
    QString SelectedStockID() const;
    TStockSearch& Search() { return *FSearch; }

    QLabel* lblHint = nullptr;
    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCancel = nullptr;
    // Toggle the new-listings and outside-index pickers; hidden while that window does not exist.
    QPushButton* btnNewStock = nullptr;
    QPushButton* btnOutIndex = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* popList = nullptr;
    QAction* popClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Connect();
    void TextChanged(const QString& text);
    void TimerTick();
    void ShowFindResult(const QStringList& lines);
    // "添加F10" checks the current sector first; the list's own ways leave that to the grid.
    void AddSelected(bool skipExisting);
    bool EditKeyPress(QKeyEvent* event);
    void AddOpenerItems();
    bool ListChartClick(QMouseEvent* event);
    bool ListKeyRelease(QKeyEvent* event);

    GridModel FGrid;
    TStockSearch* FSearch;
    QString FNewText; // the text as last typed
    QString FDoText;  // the text of the last search started
    int FListRowAtPress = -1;
};
