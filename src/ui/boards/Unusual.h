#pragma once
// The movement window: the latest 64 movements of the chosen types, each row
// in the colour of its direction, every 3 s while visible. A refresh that
// fails keeps the rows shown and says so in a line over them until the next
// good one.

#include "core/boards/UnusualWorkers.h"
#include "ui/boards/BoardWindow.h"
#include "ui/boards/StockRowActions.h"

#include <QMenu>

class TFUnusual : public TBoardWindow {
    Q_OBJECT
public:
    explicit TFUnusual(TStockRowActions::TAddToWatchList addToWatchList);

    void SetToolTagVisible(bool vVisible);
    void Request() override;
    bool Fetching() const override { return FWorker.Busy(); }
    // The security of the current row ("" when there is none).
    QString CurrentStockID() const;
    bool LastRefreshFailed() const { return FFailed; }
    QMenu& PopupMenu() { return FPopup; }
    // The type dialog, modal.
    void OpenSettings();

protected:
    void CancelWork() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Deliver(TUnusualReply reply);
    void ShowRefreshState(bool failed);
    void BuildMenu();

    bool FFailed = false;
    TStockRowActions FActions;
    QMenu FPopup;
    TThrdUnUsual FWorker;
};
