#pragma once
// The all-day movement window: every movement of the day on 明细, and per
// security the bullish and bearish counts on the two 统计 pages. It loads
// each time it is shown and on 刷新 (hiding drops a load under way); a load
// that fails keeps the tables and says so under them. 导出 writes the page's
// table as an .xlsx file chosen in a save dialog and opens it with the
// desktop's program for it.

#include "core/boards/UnusualWorkers.h"
#include "ui/base/Bas.h"
#include "ui/boards/YDDetailModel.h"

#include <QMenu>
#include <functional>

class QLabel;
class QTabWidget;
class QTableView;

class TFYDDetail : public TFBas {
    Q_OBJECT
public:
    TFYDDetail();
    ~TFYDDetail() override;

    void Reload();
    // Exports the table of the active page; false when nothing was written.
    bool Export();

    QTabWidget& Pages() { return *FPages; }
    TYDTableModel& Table(int page) { return *FModels[size_t(page)]; }
    QTableView& View(int page) { return *FViews[size_t(page)]; }
    QLabel& Status() { return *FStatus; }
    QMenu& PopupMenu() { return FPopup; }
    bool Loading() const { return FWorker.Busy(); }

    // The save dialog and the desktop's opening of the file; tests replace them.
    std::function<QString(const QString& suggestedName)> AskFileName;
    std::function<bool(const QString& path)> OpenFile;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct TNoRequest {};
    void Deliver(TAllDayMovements day);
    // The wait cursor is the application's: it is set once per load and
    // taken off by whatever ends the load (its result, a hide, the end of
    // the window), so no ending leaves it on for the whole program.
    void SetWaitCursor(bool on);
    QTableView* AddPage(TYDTableModel* model, const QString& caption);

    QTabWidget* FPages = nullptr;
    std::vector<TYDTableModel*> FModels;
    std::vector<QTableView*> FViews;
    QLabel* FStatus = nullptr;
    QMenu FPopup;
    bool FWaitCursor = false;
    TIdleRequestWorker<TNoRequest, TAllDayMovements> FWorker;
};
