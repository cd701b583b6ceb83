/*
 * Builds the message box and the first-touch window and registers, through Openers(), the
 * callbacks other windows reach them by.
 */
#include "ui/alerts/AlertWindows.h"

#include "ui/alerts/MsgLst.h"
#include "ui/alerts/Remind.h"
#include "ui/alerts/Threshold.h"
#include "ui/base/Openers.h"
#include "ui/ticker/Main.h"

std::unique_ptr<TFMsgLst> CreateMsgLst(TFMain& main) {
    auto box = std::make_unique<TFMsgLst>();
    QObject::connect(box.get(), &TFMsgLst::trayFlashingChanged, &main, [&main](bool on) {
        if (on)
            main.StartTrayFlash();
        else
            main.StopTrayFlash();
    });
    // The QPointer makes the condition report false, rather than touch freed memory, once the box
    // is gone.
    Openers().SetCondition(QStringLiteral("MsgListHasUnread"),
                           [box = QPointer<TFMsgLst>(box.get())] { return box && box->HasUnread(); });
    return box;
}

std::unique_ptr<TFThreshold> CreateThreshold(TStockList& quotes) {
    auto window = std::make_unique<TFThreshold>(quotes);
    // quotes is captured by reference and has to outlive this registered opener.
    Openers().SetStockOpener(QStringLiteral("ShowRemind"),
                             [&quotes](const QString& stockId) { TFRemind::Execute(quotes, stockId); });
    return window;
}
