#pragma once
// What the sector ranking, sector members and A-share ranking windows share:
// a record list shown in one board table that fills the layered window, and
// a refresh timer that runs only while the window is visible and no request
// is out. A request asked for while one is out waits, one at most, and is
// sent when the running one completes; a hidden window neither ticks nor
// fetches. Whatever the order of shows, hides and requests, a visible window
// always has a request out or its timer armed: hiding drops the request
// out together with any that waits, so the next show starts afresh.

#include "core/boards/BoardWorkers.h"
#include "core/boards/DataRec.h"
#include "ui/base/BasAlphaFrm.h"
#include "ui/boards/QuillGrid.h"

#include <QTimer>
#include <memory>

class TBoardWindow : public TFBasAlphaFrm {
    Q_OBJECT
public:
    TBoardWindow(const QString& name, QSize clientSize, int refreshMs);
    ~TBoardWindow() override;

    TQuillGrid& Grid() { return *FGrid; }
    const TDataLst& Data() const { return FData; }
    bool RefreshTimerActive() const { return FTimer.isActive(); }
    // A request is out: its completion is still to come.
    virtual bool Fetching() const = 0;

    // Visible: reload the rows and repaint.
    void RepaintForm(TPaintType vPaintType) override;
    void FontSizeChange() override;
    void FontNameChange() override;

    // Fetches again; a request already out makes this one wait for it.
    virtual void Request() = 0;

protected:
    // The table keeps its height and takes the width it needs; the window follows.
    void FollowNeededWidth();
    // False when a request is out: the new one is kept for later.
    bool BeginRequest();
    // After a completion: the waiting request, or the timer.
    void EndRequest();
    // A parsed reply goes in; a reply that was none keeps the rows. Repaints.
    void Install(TBoardReply& reply);
    virtual void CancelWork() = 0;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    TDataLst FData;
    std::unique_ptr<TQuillGrid> FGrid;
    QTimer FTimer;

private:
    bool FWaiting = false;
};
