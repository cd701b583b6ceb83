/*
 * Implements the shared board window. The constructor sizes the window, lays the table over FData
 * across the whole client area, skips hidden paints and arms a timer whose tick requests only
 * while visible. BeginRequest and EndRequest bracket each fetch: the timer is stopped while a
 * request is out, and at completion either the waiting request is sent or the timer is restarted.
 * Install swaps the parsed rows in and repaints. Hiding stops the timer, drops any waiting
 * request, cancels the worker and releases both pictures.
 */
#include "ui/boards/BoardWindow.h"

#include "core/settings/Settings.h"

#include <QMouseEvent>
#include <QWheelEvent>

TBoardWindow::TBoardWindow(const QString& name, QSize clientSize, int refreshMs) : TFBasAlphaFrm(name) {
    resize(clientSize);
    FGrid = std::make_unique<TQuillGrid>(this, &FData, 0, 0, clientSize.width(), clientSize.height(), false);
    FGrid->SetDrawOnlyWhenShown(true);
    FTimer.setInterval(refreshMs);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // Checked again at each tick, since the timer could still fire once while the window is
        // going hidden.
        if (isVisible())
            Request();
    });
}

TBoardWindow::~TBoardWindow() = default;

void TBoardWindow::RepaintForm(TPaintType) {
    if (!isVisible())
        return;
    FGrid->RefleshRows();
    FGrid->PaintMap(true);
}

void TBoardWindow::FontSizeChange() {
    FGrid->SetFontSize(Settings()->FontSize);
    FGrid->PaintMap(true);
}

void TBoardWindow::FontNameChange() {
    FGrid->SetFontName(Settings()->Font);
    FGrid->PaintMap(true);
}

void TBoardWindow::FollowNeededWidth() {
    FGrid->NeedSizeChange = [this](int vWidth, int) {
        // The needed height is ignored, so the window keeps its height and takes only the needed
        // width.
        FGrid->SetBorderRec(QRect(0, 0, vWidth, height()));
        resize(vWidth, height());
    };
}

bool TBoardWindow::BeginRequest() {
    // Any number of calls while fetching collapse into this one flag, so at most one request
    // waits.
    if (Fetching()) {
        FWaiting = true;
        return false;
    }
    // Stopped so that no tick fires a second request while this one is out.
    FTimer.stop();
    return true;
}

void TBoardWindow::EndRequest() {
    // The waiting request goes out through Request; the timer is left for that request's
    // completion.
    if (FWaiting) {
        FWaiting = false;
        Request();
        return;
    }
    if (isVisible())
        FTimer.start();
}

void TBoardWindow::Install(TBoardReply& reply) {
    // Swap gives the reply the old rows; an unparsed reply leaves the rows as they were but still
    // reloads and repaints them.
    if (reply.Understood)
        FData.Swap(reply.Rows);
    FGrid->RefleshRows();
    FGrid->PaintMap(true);
}

void TBoardWindow::resizeEvent(QResizeEvent* event) {
    TFBasAlphaFrm::resizeEvent(event);
    FGrid->SetBorderRec(QRect(QPoint(0, 0), size()));
}

void TBoardWindow::mousePressEvent(QMouseEvent* event) {
    TFBasAlphaFrm::mousePressEvent(event);
    FGrid->MouseDown(event->button(), event->modifiers(), event->position());
}

void TBoardWindow::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel delta is used, and the event is accepted so it does not go on to a
    // parent.
    FGrid->MouseWheel(event->modifiers(), event->angleDelta().y());
    event->accept();
}

void TBoardWindow::showEvent(QShowEvent* event) {
    TFBasAlphaFrm::showEvent(event);
    FGrid->PaintMap(true);
}

void TBoardWindow::hideEvent(QHideEvent* event) {
    // The timer and waiting flag are dropped before CancelWork, so that no request is sent again
    // while the window hides.
    FTimer.stop();
    FWaiting = false;
    CancelWork();
    FGrid->ReleaseBitmap();
    PaintToForm(QImage());
    TFBasAlphaFrm::hideEvent(event);
}
