#pragma once
// The alert windows of the running program and what they put into
// Openers() for the other windows.

#include <memory>

class TFMain;
class TFMsgLst;
class TFThreshold;
class TStockList;

// The message box ("FMsgLst", hidden): the message list of the menu
// ("消息盒子 ALT+W"), the hot key hkShowMsg and the tray click, and whether
// unread messages wait ("MsgListHasUnread"). It switches the main window's
// tray flashing from then on.
std::unique_ptr<TFMsgLst> CreateMsgLst(TFMain& main);
// The first-touch window ("FThreshold", hidden) on `quotes` (menu,
// Ctrl+numeric keypad 1) and the alert settings dialog ("ShowRemind", menu
// "提醒设置").
std::unique_ptr<TFThreshold> CreateThreshold(TStockList& quotes);

struct TAlertWindows {
    std::unique_ptr<TFMsgLst> MsgLst;
    std::unique_ptr<TFThreshold> Threshold;

    TAlertWindows();
    TAlertWindows(TAlertWindows&&) noexcept;
    TAlertWindows& operator=(TAlertWindows&&) noexcept;
    ~TAlertWindows();
};

// Both alert windows, with the alert checks plugged into every A-share decode.
TAlertWindows CreateAlertWindows(TFMain& main, TStockList& quotes);
