#include "ui/alerts/AlertWindows.h"

#include "core/alerts/InstallAlerts.h"
#include "core/grid/StockGridModel.h"
#include "ui/alerts/MsgLst.h"
#include "ui/alerts/Remind.h"
#include "ui/alerts/RemindOpeners.h"
#include "ui/alerts/Threshold.h"
#include "ui/ticker/Main.h"

TAlertWindows::TAlertWindows() = default;
TAlertWindows::TAlertWindows(TAlertWindows&&) noexcept = default;
TAlertWindows& TAlertWindows::operator=(TAlertWindows&&) noexcept = default;
TAlertWindows::~TAlertWindows() = default;

TAlertWindows CreateAlertWindows(TFMain& main, TMainOpeners& openers, TStockList& quotes) {
    InstallAlertChecks();
    TAlertWindows windows;
    windows.MsgLst = std::make_unique<TFMsgLst>();
    windows.Threshold = std::make_unique<TFThreshold>(quotes);
    TFMsgLst* box = windows.MsgLst.get();
    QObject::connect(box, &TFMsgLst::trayFlashingChanged, &main, [&main](bool on) {
        if (on)
            main.StartTrayFlash();
        else
            main.StopTrayFlash();
    });
    openers.MsgList = box;
    openers.MsgListHasUnread = [box = QPointer<TFMsgLst>(box)] { return box && box->HasUnread(); };
    openers.FirstTouch = windows.Threshold.get();
    openers.ShowRemind = [&quotes](const QString& stockId) { TFRemind::Execute(quotes, stockId); };
    return windows;
}

void SetRemindOpenersFrom(TFMain& main, const TMainOpeners& o) {
    TRemindOpeners r;
    if (o.Detail)
        // The pop-up's security also becomes the grid's current one.
        r.DetailInfo = [&main, o](const QString& stockId) {
            if (!stockId.isEmpty()) {
                if (TStockGridModel* model = main.GridModel())
                    model->SetCurStock(stockId);
                if (o.SetDetailStock)
                    o.SetDetailStock(stockId);
            }
            if (o.Detail && !o.Detail->isVisible())
                ShowAndRaise(o.Detail);
        };
    if (o.ShowChart) {
        r.TimeMap = [o](const QString& stockId) { o.ShowChart(stockId, QStringLiteral("T")); };
        r.KMap = [o](const QString& stockId) { o.ShowChart(stockId, QStringLiteral("D")); };
    }
    r.StockSurvey = o.ShowSurvey;
    r.StockLX = o.ShowRelated;
    SetRemindOpeners(r);
}
