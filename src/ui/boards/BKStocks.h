#pragma once
// The sector members window: the securities of one sector with price, change
// and turnover, every 10 s while visible. From the current row the user adds
// a security to the watch list or opens its survey, related stocks, detail
// and charts.

#include "ui/boards/BoardWindow.h"
#include "ui/boards/StockRowActions.h"

#include <QMenu>

class TFBKStocks : public TBoardWindow {
    Q_OBJECT
public:
    explicit TFBKStocks(TStockRowActions::TAddToWatchList addToWatchList);

    // Shows the window, switches to the sector (clearing the rows of another
    // one) and requests its members.
    void RefleshBK(const QString& vBK, const QString& vBKName);
    void SetToolTagVisible(bool vVisible);
    void Request() override;
    bool Fetching() const override { return FWorker.Busy(); }
    const QString& BK() const { return FBK; }
    QMenu& PopupMenu() { return FPopup; }
    const TStockRowActions& Actions() const { return FActions; }

protected:
    void CancelWork() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Deliver(const TBKStockRequest& request, TBoardReply reply);

    QString FBK;
    QString FBKName;
    TStockRowActions FActions;
    QMenu FPopup;
    TThrdBKStck FWorker;
};
