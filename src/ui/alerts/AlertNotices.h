#pragma once
// Price alerts also as notices in the desktop's notification centre, while
// the setting DesktopNotices is on, whichever way RemindType shows them in
// the program. A notice carries the pop-up's title and text; its actions
// open the intraday chart and the detail window as the pop-up's "分时图"
// and "明细" do.

#include "core/alerts/RemindMsg.h"
#include "platform/DesktopNotices.h"

#include <QObject>
#include <memory>

class TAlertNotices : public QObject {
    Q_OBJECT
public:
    explicit TAlertNotices(QObject* parent = nullptr);
    ~TAlertNotices() override;

    void Send(const TRemindMsg& msg);

private:
    DesktopNotices& Notices();
    void OnAction(const QString& stockId, const QString& key);

    // The desktop's own, made at the first alert sent.
    std::unique_ptr<DesktopNotices> FNotices;
};
