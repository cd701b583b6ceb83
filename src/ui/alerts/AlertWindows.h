#pragma once
// The alert windows of the running program and the ways the main window
// reaches them.

#include <memory>

class TFMain;
class TFMsgLst;
class TFThreshold;
class TStockList;
struct TMainOpeners;

struct TAlertWindows {
    std::unique_ptr<TFMsgLst> MsgLst;
    std::unique_ptr<TFThreshold> Threshold;

    TAlertWindows();
    TAlertWindows(TAlertWindows&&) noexcept;
    TAlertWindows& operator=(TAlertWindows&&) noexcept;
    ~TAlertWindows();
};

// Start-up, once the main window exists and before the first quote cycle:
// plugs the alert checks into every A-share decode, creates the message box
// and the first-touch window (hidden) on `quotes`, and fills in what the
// main window needs of them: the message list (menu "消息盒子 ALT+W", hot
// key hkShowMsg, tray click), the first-touch window (menu, Ctrl+numeric
// keypad 1), the alert settings dialog (menu "提醒设置") and whether unread
// messages wait. The message box switches the tray flashing from then on.
TAlertWindows CreateAlertWindows(TFMain& main, TMainOpeners& openers, TStockList& quotes);

// After every window is in `openers`: the pop-up and the message box offer
// the quote detail, the charts, the survey and the related stocks where the
// main window has them.
void SetRemindOpenersFrom(TFMain& main, const TMainOpeners& openers);
