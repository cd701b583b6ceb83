#pragma once
// The message box "自选股异动消息盒子": alerts filed while RemindType is 1,
// read and unread, with the windows each can lead to. While any message is
// unread the tray icon flashes; the box says so through trayFlashingChanged.

#include "core/alerts/RemindMsg.h"
#include "ui/alerts/AlertNotices.h"
#include "ui/base/Bas.h"
#include "ui/base/Openers.h"

#include <vector>

class QListWidget;
class QPushButton;

class TFMsgLst : public TFBas {
    Q_OBJECT
public:
    TFMsgLst();
    ~TFMsgLst() override;

    TRemindMsgList& MsgLst() { return FMsgLst; }
    QListWidget* List() const { return FList; }

    // One alert from the quote worker: filed here (RemindType not 0) or shown
    // as a pop-up (RemindType 0), and sent to the desktop's notification
    // centre too while DesktopNotices is on.
    void ReceiveRemind(const TRemindMsg& msg);
    bool HasUnread() const { return FMsgLst.GetUnReadcount() > 0; }

    // Main window: menu "消息盒子 ALT+W" shows the box; the hot key hkShowMsg
    // shows or hides it; a tray click shows it while it holds unread messages
    // and is hidden, and otherwise returns false so the main window can act.
    void ShowBox();
    void ToggleBox();
    bool ShowOnTrayClick();

Q_SIGNALS:
    // After every change of the messages: whether any is unread.
    void trayFlashingChanged(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TakeQueuedReminds();
    void ItemChange();
    void RebuildList();
    void RefreshEntryColors();
    void RefreshOpenerButtons();
    // The selected message's security, or empty without a selection.
    QString SelectedID() const;
    using TOpenerOf = TOpeners::TStockOpener (*)();
    void OpenSelected(TOpenerOf opener, bool forSelection);

    struct OpenerButton {
        QPushButton* button;
        TOpenerOf opener;
    };
    TRemindMsgList FMsgLst;
    TAlertNotices FNotices;
    QListWidget* FList = nullptr;
    std::vector<OpenerButton> FOpenerButtons;
};
