/*
 * Sends price alerts to the desktop's notification centre and turns a chosen notice action back
 * into opening a window. OnAction receives the stock id and the action key through actionInvoked.
 */
#include "ui/alerts/AlertNotices.h"

#include "core/settings/Settings.h"
#include "ui/base/Openers.h"

namespace {
const QString kTimeMapAction = QStringLiteral("timemap");
const QString kDetailAction = QStringLiteral("detail");
} // namespace

TAlertNotices::TAlertNotices(QObject* parent) : QObject(parent) {}

TAlertNotices::~TAlertNotices() = default;

DesktopNotices& TAlertNotices::Notices() {
    // The null check guards both the creation and the connect, so the slot is connected exactly
    // once.
    if (!FNotices) {
        FNotices = CreateDesktopNotices(this);
        connect(FNotices.get(), &DesktopNotices::actionInvoked, this, &TAlertNotices::OnAction);
    }
    return *FNotices;
}

void TAlertNotices::Send(const TRemindMsg& msg) {
    // The setting is tested first, so no notice service is created while notices are off.
    if (!Settings()->DesktopNotices || !Notices().available())
        return;
    QList<DesktopNotices::Action> actions;
    // An action is offered only when its opener is set at the moment of sending.
    if (ShowTimeMap())
        actions.append({kTimeMapAction, QStringLiteral("分时图")});
    if (SelectAndShowDetailInfo())
        actions.append({kDetailAction, QStringLiteral("明细")});
    QString text = msg.Msg;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Notices().send(QStringLiteral("提示"), text, actions, msg.id);
}

// The windows are looked up when the action comes, as a notice may be
// chosen long after it was sent.
void TAlertNotices::OnAction(const QString& stockId, const QString& key) {
    // Any other key falls back to the general stock opener; an opener that is unset does nothing.
    const auto open = key == kTimeMapAction  ? ShowTimeMap()
                      : key == kDetailAction ? SelectAndShowDetailInfo()
                                             : TOpeners::TStockOpener();
    if (open)
        open(stockId);
}
