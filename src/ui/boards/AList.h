#pragma once
// The A-share ranking window: one page of the Shanghai and Shenzhen
// A-shares, ordered by the column whose title was clicked, every 3 s while
// visible. Page Up and Page Down page through it within the reply's total.

#include "ui/boards/BoardWindow.h"
#include "ui/boards/StockRowActions.h"

#include <QMenu>

class TFAList : public TBoardWindow {
    Q_OBJECT
public:
    explicit TFAList(TStockRowActions::TAddToWatchList addToWatchList);

    void SetToolTagVisible(bool vVisible);
    // Visible: reload the rows, repaint and switch the refresh timer on.
    void RepaintForm(TPaintType vPaintType) override;
    void Request() override;
    bool Fetching() const override { return FWorker.Busy(); }
    void PriorPage();
    void NextPage();
    // A title click: a sortable column sorts largest first, or the other way
    // when it already did.
    void TitleClick(quill::TField* field);

    int PageIndex() const { return FPageindex; }
    int PageSize() const { return FpageSize; }
    const QString& SortFild() const { return FSortFild; }
    const QString& SortRule() const { return FSortRule; }
    QMenu& PopupMenu() { return FPopup; }

protected:
    void CancelWork() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TAListRequest Current() const;
    void Deliver(const TAListRequest& request, TBoardReply reply);
    void BuildMenu();

    QString FSortFild = QStringLiteral("f3");
    QString FSortRule = QStringLiteral("1");
    int FpageSize = 30;
    int FPageindex = 1;
    int FTotal = -1; // rows over all pages; unknown before the first reply
    TStockRowActions FActions;
    QMenu FPopup;
    TThrdAList FWorker;
};
