#pragma once
// The sector ranking window: every sector of one kind (industry, concept or
// region) with its change and its leading security, every 5 s while
// visible. A double click opens the members of the current sector.

#include "ui/boards/BoardWindow.h"

#include <QMenu>
#include <functional>

class TFBKStocks;

class TFBanKuai : public TBoardWindow {
    Q_OBJECT
public:
    // Finds the window a double click opens (null when there is none). It is
    // looked up at the click: the members window is made after this one.
    using TMembersLookup = std::function<TFBKStocks*()>;
    explicit TFBanKuai(TMembersLookup members);
    // members: the window a double click opens (may be null).
    explicit TFBanKuai(TFBKStocks* members);
    ~TFBanKuai() override;

    const QString& Index() const { return FIndex; }
    // Stores the kind ("HY", "GN", "DY"; anything else is "GN"), titles the
    // table with it and requests its sectors.
    void SelectKind(const QString& kind);
    void Request() override;
    bool Fetching() const override { return FWorker.Busy(); }
    // The members of the current sector in the members window.
    void OpenMembers();
    QMenu& PopupMenu() { return FPopup; }

protected:
    void CancelWork() override;
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildMenu();
    void Deliver(const TBKRequest& request, TBoardReply reply);

    QString FIndex;
    TMembersLookup FMembers;
    QMenu FPopup;
    TThrdBK FWorker;
};
